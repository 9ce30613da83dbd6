#pragma once

// The controls of the "PW_DIALOG" dialog resource; shared by the resource script and the code.
#define VT_PW_EDIT 101
#define VT_PW_PROMPT 4
#define VT_PW_OK 102
#define VT_PW_CANCEL 103
