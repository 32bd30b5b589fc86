// SPDX-License-Identifier: MIT
//
// A library that only counts the calls of its one entry point since it was
// loaded. Loaded again after it was released, it starts from the first call
// again: that shows a release let it go. It holds nothing that would keep it
// in the process (the port libraries hold such symbols of the C++ library).

#if defined(_WIN32)
#define COUNTING_EXPORT __declspec(dllexport)
#else
#define COUNTING_EXPORT __attribute__((visibility("default")))
#endif

namespace {

int calls = 0;

}  // namespace

/// The number of this call since the library was loaded, from 1.
extern "C" COUNTING_EXPORT int CountCall() { return ++calls; }
