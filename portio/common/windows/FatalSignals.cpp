/*
 * Empty counterparts: the hook is dropped and holding blocks no signal.
 */
#include "FatalSignals.h"

namespace portio {

void CallOnFatalSignals(void (*)()) {}

void StopCallingOnFatalSignals() {}

FatalSignalsHeld::FatalSignalsHeld() : saved{} {}

FatalSignalsHeld::~FatalSignalsHeld() = default;

}  // namespace portio
