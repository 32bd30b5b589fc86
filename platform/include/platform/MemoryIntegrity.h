// SPDX-License-Identifier: MIT

#pragma once

// Windows only: the security setting that keeps a kernel driver such as
// InpOut's from loading.

namespace platform {

/// Whether Memory integrity (Core isolation, hypervisor-protected code
/// integrity) is on, as the registry says: the value Enabled = 1 of the key
/// HypervisorEnforcedCodeIntegrity under
/// HKLM\SYSTEM\CurrentControlSet\Control\DeviceGuard\Scenarios. While it is
/// on, Windows loads no driver it counts as vulnerable. False when the value
/// is missing or unreadable.
bool MemoryIntegrityIsOn();

}  // namespace platform
