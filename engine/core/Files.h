#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing whole files. Every file the game writes goes through
// writeAtomically, so a crash or a power cut leaves either the old or the new content.
namespace engine::files {

// A file operation failed. The message names the file and the operating system's reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int osError);
    // The errno value behind the failure.
    int osError() const noexcept { return osError_; }

private:
    int osError_;
};

// The whole content, or nullopt when the file does not exist. Throws FileError when it
// exists but cannot be read (a folder, no permission, an I/O error, no file handle left).
// An open or read interrupted by a signal is tried again.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& file);
std::optional<std::string> readText(const std::filesystem::path& file);

// Replaces the file's content: writes "<file>.tmp-<pid>-<counter>" in the same folder,
// syncs it to disk, renames it over the file and syncs the folder. The folder must exist.
// An existing file keeps its permissions.
//
// On failure before the rename the temporary file is removed, the old file is untouched and
// FileError is thrown. If only the final folder sync fails, the new content is in place but
// may not survive a power cut; FileError is thrown as well.
void writeAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
void writeAtomically(const std::filesystem::path& file, std::string_view text);

// True if the file was removed, false if it did not exist; throws FileError otherwise
// (a folder, no permission).
bool removeFile(const std::filesystem::path& file);
// True for anything at that path, folders included; false also when it cannot be checked.
bool exists(const std::filesystem::path& file);

// Removes the temporary files that writers killed in the middle of writeAtomically left in
// `folder` ("<file>.tmp-<pid>-<n>" of processes that no longer run). Returns how many went.
// The app calls it on its data folder at start-up.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder);

// Moves a file the game cannot use out of the way, to the first free name of
// "<file>.unreadable", "<file>.unreadable-2", ..., so that nothing a player had is lost when
// the game goes on without it. Logs one error: "<what> <file> is unreadable (<reason>); kept it
// as <new name> and <goingOn>". Returns the new path, or an empty one when the file could not
// be moved either (that is logged too).
std::filesystem::path keepAside(const std::filesystem::path& file, std::string_view what,
                                std::string_view reason, std::string_view goingOn);

// Crash tests: the hook is asked at the stages "write", "flush" and "rename" of every
// writeAtomically; when it returns true that stage fails as if the power went out there:
//   "write"  the temporary file keeps only the first half of the bytes;
//   "flush"  all bytes were written but only the first half reached the disk;
//   "rename" the temporary file is complete but never renamed.
// The temporary file is left behind as a crash would leave it, the target is untouched,
// and FileError is thrown. Pass an empty function to remove the hook.
void setWriteFaultForTesting(std::function<bool(std::string_view stage)> fault);

// Tests of readers: the hook is asked before every readAll and readText; when it returns an
// errno value (EIO, EMFILE, EINTR, ...) for the file, the read fails with FileError as if the
// operating system had reported that error, whether the file exists or not. 0 reads normally.
// Pass an empty function to remove the hook.
void setReadFaultForTesting(std::function<int(const std::filesystem::path& file)> fault);

}  // namespace engine::files
