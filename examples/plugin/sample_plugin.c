/* A sample plug-in for the Vantrope engine: it answers a few commands of the movie and uses every code
 * of the host callback. See README.md for the interface.
 *
 * Initialisation text: options separated by ";":
 *   log=PATH      appends a line for every call the engine makes to PATH
 *   fault=WHERE   raises an exception in "init", "command", "beforeshow", "aftershow" or "uninit"
 *
 * Commands (the text after the first "."; the engine only sends texts beginning with the prefix the
 * session gives this plug-in, for example myplug.echo hello):
 *   echo TEXT        stores the in-memory file "myplug.txt" with "echo=TEXT" (code 101)
 *   setvar NAME=V    sets the movie variable NAME to V (code 4)
 *   getvar NAME      reads NAME (code 5) and sets "myplug_NAME" to its value (code 4)
 *   window           sets "myplug_window" to the answers of codes -1, 0, 1, 2 and 3, comma-separated
 *   copy FROM TO     copies the in-memory file FROM to TO (codes 102 and 103)
 *   rename FROM TO   renames FROM to TO (code 104); "myplug_result" gets the answer
 *   delete NAME      deletes NAME (code 104 without a new name); "myplug_result" gets the answer
 *   quit             returns the text "quit" without handling it, so the engine closes
 *   fault            raises an exception
 * Other texts are left to the engine (not handled, nothing returned). */

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

typedef int32_t(__stdcall* HostCallback)(int32_t code, intptr_t p1, intptr_t p2);

static HostCallback host;
static char logPath[MAX_PATH];
static char faultAt[32];
/* What FSCommandFunction returns stays valid until its next call. */
static char reply[64];

static void Log(const char* what, const char* text) {
    if (!logPath[0]) return;
    HANDLE file = CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(file, what, (DWORD)strlen(what), &written, NULL);
    if (text) {
        WriteFile(file, " ", 1, &written, NULL);
        WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
    }
    WriteFile(file, "\r\n", 2, &written, NULL);
    CloseHandle(file);
}

static void FaultIf(const char* where) {
    if (strcmp(faultAt, where) == 0) RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, NULL);
}

static void ReadOptions(const char* text) {
    while (text && *text) {
        const char* end = strchr(text, ';');
        size_t length = end ? (size_t)(end - text) : strlen(text);
        if (length > 4 && strncmp(text, "log=", 4) == 0 && length - 4 < sizeof logPath) {
            memcpy(logPath, text + 4, length - 4);
            logPath[length - 4] = 0;
        } else if (length > 6 && strncmp(text, "fault=", 6) == 0 && length - 6 < sizeof faultAt) {
            memcpy(faultAt, text + 6, length - 6);
            faultAt[length - 6] = 0;
        }
        text = end ? end + 1 : NULL;
    }
}

static void SetVariable(const char* name, const char* value) {
    host(4, (intptr_t)name, (intptr_t)value);
}

static void SetNumber(const char* name, int32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%ld", (long)value);
    SetVariable(name, text);
}

/* A counted block: a 32-bit length, then the bytes. The caller frees it. */
static char* CountedBlock(const char* bytes, uint32_t length) {
    char* block = malloc(4 + (size_t)length);
    if (!block) return NULL;
    memcpy(block, &length, 4);
    memcpy(block + 4, bytes, length);
    return block;
}

static void GetVariable(const char* name) {
    char* value = NULL;
    host(5, (intptr_t)&value, (intptr_t)name);
    if (!value) return;
    char target[128];
    snprintf(target, sizeof target, "myplug_%s", name);
    SetVariable(target, value);
    GlobalFree(value); /* the engine allocated it with GlobalAlloc */
}

static void Window(void) {
    char text[80];
    snprintf(text, sizeof text, "%ld,%ld,%ld,%ld,%ld", (long)host(-1, 0, 0), (long)host(0, 0, 0),
             (long)host(1, 0, 0), (long)host(2, 0, 0), (long)host(3, 0, 0));
    SetVariable("myplug_window", text);
}

static void Copy(const char* from, const char* to) {
    int32_t length = host(102, (intptr_t)from, 0);
    if (length < 0) return;
    char* content = malloc((size_t)length + 1);
    if (!content) return;
    host(102, (intptr_t)from, (intptr_t)content);
    char* block = CountedBlock(content, (uint32_t)length);
    if (block) host(103, (intptr_t)to, (intptr_t)block);
    free(block);
    free(content);
}

static void Rename(const char* from, const char* to) {
    char* block = to ? CountedBlock(to, (uint32_t)strlen(to)) : NULL;
    if (to && !block) return;
    SetNumber("myplug_result", host(104, (intptr_t)from, (intptr_t)block));
    free(block);
}

/* Splits "verb rest" and "first second" in place. */
static char* After(char* text, char separator) {
    char* at = strchr(text, separator);
    if (!at) return NULL;
    *at = 0;
    return at + 1;
}

void __stdcall WendrixInit(HostCallback callback, const char* initText) {
    host = callback;
    ReadOptions(initText);
    Log("init", initText);
    FaultIf("init");
}

const char* __stdcall FSCommandFunction(const char* commandText, uint8_t* handled) {
    Log("command", commandText);
    const char* dot = strchr(commandText, '.');
    if (!dot || !host) return NULL;
    char command[1024];
    snprintf(command, sizeof command, "%s", dot + 1);
    char* argument = After(command, ' ');
    CharLowerA(command);

    if (strcmp(command, "fault") == 0) {
        FaultIf("command");
        RaiseException(0xE0000002, EXCEPTION_NONCONTINUABLE, 0, NULL);
    }
    if (strcmp(command, "quit") == 0) {
        snprintf(reply, sizeof reply, "quit");
        return reply;
    }
    FaultIf("command");
    if (strcmp(command, "echo") == 0) {
        char content[1100];
        snprintf(content, sizeof content, "echo=%s", argument ? argument : "");
        host(101, (intptr_t) "myplug.txt", (intptr_t)content);
    } else if (strcmp(command, "setvar") == 0 && argument) {
        char* value = After(argument, '=');
        SetVariable(argument, value ? value : "");
    } else if (strcmp(command, "getvar") == 0 && argument) {
        GetVariable(argument);
    } else if (strcmp(command, "window") == 0) {
        Window();
    } else if (strcmp(command, "copy") == 0 && argument) {
        char* to = After(argument, ' ');
        if (to) Copy(argument, to);
    } else if (strcmp(command, "rename") == 0 && argument) {
        char* to = After(argument, ' ');
        if (to) Rename(argument, to);
    } else if (strcmp(command, "delete") == 0 && argument) {
        Rename(argument, NULL);
    } else {
        return NULL;
    }
    *handled = 1;
    return NULL;
}

void __stdcall BeforeShow(void) {
    Log("beforeshow", NULL);
    FaultIf("beforeshow");
    if (host) SetVariable("myplug_beforeshow", "1");
}

void __stdcall AfterShow(void) {
    Log("aftershow", NULL);
    FaultIf("aftershow");
    if (host) SetVariable("myplug_aftershow", "1");
}

void __stdcall WendrixUninit(int32_t reserved) {
    (void)reserved;
    Log("uninit", NULL);
    FaultIf("uninit");
    host = NULL;
}
