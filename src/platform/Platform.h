#pragma once
// The few operating-system services the core needs, behind one header:
// one POSIX implementation (PlatformPosix.cpp) and one Win32 implementation.
// Nothing outside this folder calls iconv, POSIX or Win32 directly.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileFailure.h"

namespace vilk::platform {

// Decodes bytes in the Japanese ANSI code page (CP932, as Windows defines
// it: the single bytes 80, A0, FD, FE, FF are U+0080, U+F8F0..U+F8F3) into
// UTF-16. An undecodable byte becomes one U+FFFD and decoding resumes at the
// next byte; never fails. Both builds give the same characters.
std::u16string DecodeAnsi(std::string_view bytes);

// Encodes UTF-16 into CP932; a character CP932 cannot hold becomes '?'
// (never a look-alike), each one CP932 holds under two codes takes the code
// Windows gives it. Both builds give the same bytes.
std::string EncodeAnsi(std::u16string_view text);

// std::fopen for a path of any characters (the native wide name on Windows).
// nullptr on failure; the caller closes the file.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Opens an existing regular file for reading in binary, its size in *size.
// Anything else is refused without waiting on it: a folder (kIsFolder), a
// FIFO, a device or a socket (kNotRegular), which could block or never end.
// nullptr with the reason in *failure (step kRead) when it cannot; the
// caller closes the file.
std::FILE* OpenRegularFile(const std::filesystem::path& path, uint64_t* size,
                           FileFailure* failure);

// The program's arguments, argv[0] first, as UTF-8. On Windows they come
// from the wide command line: the narrow argv is in the ANSI code page, where
// a character outside it has already become '?'. If the wide command line
// cannot be split, the narrow argv is decoded from the ANSI code page. On
// POSIX they are the argv bytes unchanged, since those bytes are the names.
std::vector<std::string> Utf8Arguments(int argc, const char* const* argv);

// A path from a UTF-8 name such as those arguments. On Windows the name is
// decoded to UTF-16 (a path made from a narrow std::string would not read it
// as UTF-8), malformed UTF-8 becoming U+FFFD; on POSIX the bytes are the name.
std::filesystem::path PathFromUtf8(std::string_view name);

// True when `f` is a terminal (a console on Windows), for output meant for
// a person only, such as a progress line.
bool IsTerminal(std::FILE* f);

// True when `f` is a Windows console, which shows UTF-16 written with
// WriteConsoleText and garbles UTF-8 bytes outside its code page; false for
// pipes, files and the NUL device, and always false on POSIX.
bool IsConsole(std::FILE* f);

// Writes `text` to the console `f` (flushing what `f` holds first); false
// when not all of it was written. POSIX: false, as there is no console.
bool WriteConsoleText(std::FILE* f, std::u16string_view text);

// A hint that the memory [data, data + size) of a large, freshly grown
// array is best backed by large pages: filling a model of millions of items
// then takes far fewer page faults. Only a hint; nothing where the system
// has no such pages.
void AdviseLargePages(void* data, size_t size);

// Whether the Esc key is down at this moment: the asynchronous key state,
// no message queue involved. Windows reads it; POSIX has no key state
// without a window system, so false there.
bool EscapeKeyDown();

// Absolute path of the running executable (empty when it cannot be found).
std::filesystem::path ExecutablePath();

// Renames `from` over `to` in one step, replacing an existing file.
// Returns false (and fills *error when given) on failure; `from` is left.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error = nullptr);

// From now on, a stop by SIGINT, SIGTERM or SIGHUP (on Windows Ctrl+C,
// Ctrl+Break or a closed console) first removes the temporary files of the
// saves in progress (AtomicFile), then ends the process as it would have.
// For programs without a window; a save also removes the temporary files
// of its target that a process no longer running left.
void RemoveTemporaryFilesOnStop();

// Writes `data` through an AtomicFile (platform/AtomicFile.h): a temporary
// file in the folder of the file replaced, synced and renamed over it only
// when every byte was written; a symbolic link at `target` stays and its
// target is replaced; the permission bits of a replaced file are kept. On
// any failure the temporary file is removed, an older `target` is
// untouched, and false is returned with the reason in *failure.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     FileFailure* failure = nullptr);

}  // namespace vilk::platform
