#include "FatalSignals.h"

namespace portio {

void CallOnFatalSignals(void (*)()) {}

FatalSignalsHeld::FatalSignalsHeld() : saved{} {}

FatalSignalsHeld::~FatalSignalsHeld() = default;

}  // namespace portio
