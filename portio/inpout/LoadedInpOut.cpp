// SPDX-License-Identifier: MIT

#include "portio/inpout/LoadedInpOut.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/MemoryIntegrity.h"
#include "platform/SearchFolders.h"

namespace inpout {

namespace {

constexpr int kProgramBits = static_cast<int>(sizeof(void*) * 8);

// The machine a DLL is built for, as its PE header names it.
constexpr WORD kMachineI386 = 0x014C;
constexpr WORD kMachineAmd64 = 0x8664;
constexpr WORD kProgramMachine = kProgramBits == 64 ? kMachineAmd64 : kMachineI386;

enum class FileKind { ForThisProgram, ForTheOtherBitness, NotADll };

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Paths in messages are in the program's ANSI code page, as the settings
// that name files are.
std::string Narrow(const std::wstring& text) {
  if (text.empty()) {
    return {};
  }
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
  }
  return narrow;
}

bool ReadAt(HANDLE file, DWORD offset, void* bytes, DWORD count) {
  if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
      INVALID_SET_FILE_POINTER) {
    return false;
  }
  DWORD read = 0;
  return ReadFile(file, bytes, count, &read, nullptr) != 0 && read == count;
}

// Read from the file's headers before it is loaded, so that a file that is
// not for this program is never handed to the loader, which would only say
// "bad format" for both of them. An "MZ" header whose 32-bit offset at 0x3C
// leads to "PE\0\0" and the machine word.
FileKind KindOfFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // The loader says why it cannot read it.
    return FileKind::ForThisProgram;
  }
  unsigned char dosMagic[2] = {};
  DWORD headerOffset = 0;
  unsigned char signature[4] = {};
  WORD machine = 0;
  const bool readable = ReadAt(file, 0, dosMagic, sizeof dosMagic) &&
                        ReadAt(file, 0x3C, &headerOffset, sizeof headerOffset) &&
                        ReadAt(file, headerOffset, signature, sizeof signature) &&
                        ReadAt(file, headerOffset + 4, &machine, sizeof machine);
  CloseHandle(file);
  if (!readable || std::memcmp(dosMagic, "MZ", 2) != 0 ||
      std::memcmp(signature, "PE\0\0", 4) != 0) {
    return FileKind::NotADll;
  }
  if (machine == kProgramMachine) {
    return FileKind::ForThisProgram;
  }
  return machine == kMachineI386 || machine == kMachineAmd64 ? FileKind::ForTheOtherBitness
                                                             : FileKind::NotADll;
}

LoadFailure Failure(LoadFailure::Cause cause, const std::wstring& path) {
  LoadFailure failure;
  failure.cause = cause;
  failure.programBits = kProgramBits;
  failure.path = Narrow(path);
  return failure;
}

template <typename Function>
Function Find(void* library, const char* name) {
  const FARPROC address = GetProcAddress(static_cast<HMODULE>(library), name);
  Function function = nullptr;
  static_assert(sizeof function == sizeof address, "entry point sizes differ");
  std::memcpy(&function, &address, sizeof function);
  return function;
}

}  // namespace

std::optional<LoadFailure> LoadedInpOut::Open() {
  Release();
  const std::string fileName = InpOutFileName(kProgramBits);
  const std::wstring wideName(fileName.begin(), fileName.end());
  std::wstring path;
  LoadFailure notFound = Failure(LoadFailure::Cause::NotFound, {});
  for (const std::wstring& folder : {platform::ProgramFolder(), platform::SystemFolder()}) {
    if (folder.empty()) {
      continue;
    }
    notFound.folders.push_back(Narrow(folder));
    if (IsFile(folder + wideName)) {
      path = folder + wideName;
      break;
    }
  }
  if (path.empty()) {
    return notFound;
  }

  switch (KindOfFile(path)) {
    case FileKind::ForTheOtherBitness:
      return Failure(LoadFailure::Cause::WrongBitness, path);
    case FileKind::NotADll:
      return Failure(LoadFailure::Cause::NotADll, path);
    case FileKind::ForThisProgram:
      break;
  }
  // With a full path, LOAD_WITH_ALTERED_SEARCH_PATH has InpOut's own
  // dependencies looked for in its folder first.
  library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) {
    LoadFailure failure = Failure(LoadFailure::Cause::LoadError, path);
    failure.error = GetLastError();
    return failure;
  }

  // A missing entry point is never called: each is checked before the first
  // call into the DLL.
  out32 = Find<Out32Function>(library, "Out32");
  inp32 = Find<Inp32Function>(library, "Inp32");
  const auto driverOpen = Find<DriverOpenFunction>(library, "IsInpOutDriverOpen");
  const char* missing = out32 == nullptr        ? "Out32"
                        : inp32 == nullptr      ? "Inp32"
                        : driverOpen == nullptr ? "IsInpOutDriverOpen"
                                                : nullptr;
  if (missing != nullptr) {
    Release();
    LoadFailure failure = Failure(LoadFailure::Cause::MissingEntryPoint, path);
    failure.entryPoint = missing;
    return failure;
  }
  // InpOut opens (and, run by an administrator, installs) its driver when it
  // is loaded; without the driver Out32 and Inp32 reach no port.
  if (driverOpen() == 0) {
    Release();
    LoadFailure failure = Failure(LoadFailure::Cause::DriverNotOpen, path);
    failure.memoryIntegrityOn = platform::MemoryIntegrityIsOn();
    return failure;
  }
  return std::nullopt;
}

void LoadedInpOut::Out(std::uint16_t port, std::uint8_t value) {
  out32(static_cast<short>(port), static_cast<short>(value));
}

std::uint8_t LoadedInpOut::In(std::uint16_t port) {
  return static_cast<std::uint8_t>(static_cast<unsigned short>(inp32(static_cast<short>(port))) &
                                   0xFFU);
}

void LoadedInpOut::Release() {
  out32 = nullptr;
  inp32 = nullptr;
  if (library != nullptr) {
    FreeLibrary(static_cast<HMODULE>(library));
    library = nullptr;
  }
}

}  // namespace inpout
