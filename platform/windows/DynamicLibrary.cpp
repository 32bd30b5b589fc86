// SPDX-License-Identifier: MIT

#include "platform/DynamicLibrary.h"

#include "platform/SearchFolders.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace platform {

namespace {

// The longest path the system's wide-character calls accept.
constexpr DWORD kLongestPath = 32768;

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Library names are plain ASCII.
std::wstring Widen(const std::string& text) {
  std::wstring wide;
  for (const char character : text) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(character)));
  }
  return wide;
}

}  // namespace

std::wstring ProgramFolder(unsigned long firstBufferSize) {
  // GetModuleFileName cuts a path that does not fit and says so only by
  // filling the whole buffer (Windows XP does not even end it with a null), so
  // the path is whole only when it leaves room to spare.
  std::wstring path(firstBufferSize > 0 ? firstBufferSize : 1, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) {
      return {};
    }
    if (length < size) {
      path.resize(length);
      break;
    }
    if (size >= kLongestPath) {
      return {};
    }
    path.resize(static_cast<std::size_t>(size) * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) {
    return {};
  }
  path.resize(separator + 1);
  return path;
}

std::wstring SystemFolder() {
  // Asked with too small a buffer, both calls give the size they need, null
  // included; otherwise the length they wrote, null excluded. Only a 32-bit
  // program has a folder of its own: GetSystemWow64Directory fails on 32-bit
  // Windows, which has one system folder, and a 64-bit program's is System32.
  using FolderCall = UINT(WINAPI*)(LPWSTR, UINT);
  FolderCall read = GetSystemDirectoryW;
  if (sizeof(void*) == 4 && GetSystemWow64DirectoryW(nullptr, 0) != 0) {
    read = GetSystemWow64DirectoryW;
  }
  const UINT needed = read(nullptr, 0);
  if (needed == 0) {
    return {};
  }
  std::wstring folder(needed, L'\0');
  const UINT length = read(folder.data(), needed);
  if (length == 0 || length >= needed) {
    return {};
  }
  folder.resize(length);
  if (folder.back() != L'\\') {
    folder.push_back(L'\\');
  }
  return folder;
}

LibraryHandle LoadLibraryByName(const char* name) {
  // Always by a full path, so that no version of Windows searches the current
  // directory, where anyone may leave a DLL of that name. The first of the two
  // folders that holds the file is the one used, as in the system's own
  // search: a library there that does not load is not passed over for another
  // one. With a full path, LOAD_WITH_ALTERED_SEARCH_PATH has the library's own
  // dependencies looked for in its folder first.
  const std::wstring fileName = Widen(name) + L".dll";
  for (const std::wstring& folder : {ProgramFolder(), SystemFolder()}) {
    if (folder.empty()) {
      continue;
    }
    const std::wstring path = folder + fileName;
    if (IsFile(path)) {
      return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  }
  return nullptr;
}

EntryPoint FindEntryPoint(LibraryHandle library, const char* name) {
  const FARPROC address = GetProcAddress(static_cast<HMODULE>(library), name);
  EntryPoint entry = nullptr;
  static_assert(sizeof entry == sizeof address, "entry point sizes differ");
  std::memcpy(&entry, &address, sizeof entry);
  return entry;
}

void ReleaseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace platform
