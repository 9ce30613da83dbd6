/* An add-on library for the tests: its BeforeShow writes what it was given to the file named by the
 * environment variable VT_ADDON_PROBE: the window as a decimal number, the parameters, and whether
 * they end in two zero characters. */

#include <stdio.h>
#include <string.h>
#include <windows.h>

void __stdcall BeforeShow(char* scratch, HWND window, const char* parameters) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("VT_ADDON_PROBE", path, sizeof path)) return;
    FILE* file = fopen(path, "wb");
    if (!file) return;
    size_t length = strlen(parameters);
    scratch[255] = 'x'; /* the scratch buffer holds 256 bytes */
    fprintf(file, "window=%lu\nparameters=%s\ndouble-nul=%d\n", (unsigned long)(ULONG_PTR)window, parameters,
            parameters[length + 1] == 0);
    fclose(file);
}
