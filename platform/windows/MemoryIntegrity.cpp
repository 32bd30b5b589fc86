// SPDX-License-Identifier: MIT

#include "platform/MemoryIntegrity.h"

#include <windows.h>

namespace platform {

bool MemoryIntegrityIsOn() {
  // The 64-bit view, which the setting lives in, also for a 32-bit program.
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                    L"SYSTEM\\CurrentControlSet\\Control\\DeviceGuard\\Scenarios\\"
                    L"HypervisorEnforcedCodeIntegrity",
                    0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read =
      RegQueryValueExW(key, L"Enabled", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value == 1;
}

}  // namespace platform
