#pragma once

#include "base/com_ptr.h"

#include <oaidl.h>
#include <windows.h>

namespace standin {

struct PlayerTypeInfo {
    vt::ComPtr<ITypeInfo> coclass;  // the class: default interface and default source interface
    vt::ComPtr<ITypeInfo> dispatch; // the default dispinterface, every member of the dispatch table
};

// Type information for the control, built in memory (nothing is written or registered): a coclass
// whose default dispinterface lists the dispatch members and whose default source dispinterface has
// the FSCommand event. Empty members when the system cannot build it.
PlayerTypeInfo BuildPlayerTypeInfo();

} // namespace standin
