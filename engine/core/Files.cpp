/*
 * Reads whole files, replaces files in one step, clears away temporaries of dead processes and
 * moves unreadable files aside. A write goes to a temporary beside the target, which is flushed,
 * closed and renamed over it before the folder is synced; in that order, a failure before the
 * rename leaves the old content in place. TemporaryFile removes the temporary when an exception
 * cuts this short. The process id in its name is what later lets removeLeftoverTemporaries() tell
 * whether its writer still runs. Two hooks, empty by default, let tests make reads and writes fail
 * at chosen points.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine::files {

namespace {

namespace fs = std::filesystem;

// Asked at the stages "write", "flush" and "rename", in that order; true simulates a crash there.
std::function<bool(std::string_view)>& writeFault() {
    static std::function<bool(std::string_view)> fault;
    return fault;
}

bool faultAt(std::string_view stage) {
    const auto& fault = writeFault();
    return fault && fault(stage);
}

// Returns the errno to fail with, or 0 to let the read go on.
std::function<int(const fs::path&)>& readFault() {
    static std::function<int(const fs::path&)> fault;
    return fault;
}

// Takes the error as an argument because callers must save errno first: building the message or
// closing a descriptor may change it.
[[noreturn]] void fail(const std::string& what, const fs::path& file, int osError) {
    throw FileError(what + " " + file.string(), osError);
}

// Owns the temporary file until it has been renamed over the target: closes it, and removes
// it unless a simulated crash must leave it behind.
class TemporaryFile {
public:
    TemporaryFile(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TemporaryFile() {
        close();
        if (!keep_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }
    int fd() const { return fd_; }
    // Returns 0 or the errno of a failed close (which can report a deferred write error).
    int close() {
        int error = 0;
        // The destructor closes again after an explicit close(), so fd_ is cleared even when
        // closing failed. A second ::close on the same number could hit a descriptor opened since.
        if (fd_ >= 0 && ::close(fd_) != 0) {
            error = errno;
        }
        fd_ = -1;
        return error;
    }
    void keep() { keep_ = true; }

private:
    fs::path path_;
    int fd_;
    bool keep_ = false;
};

TemporaryFile createTemporaryFor(const fs::path& file) {
    static std::atomic<std::uint64_t> counter{0};
    const std::string prefix = ".tmp-" + std::to_string(::getpid()) + "-";
    // A name can only be taken by a crashed process that had the same id: skip it.
    constexpr int kAttempts = 64;
    int error = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The temporary shares the target's folder, since a rename cannot cross file systems. For
        // "save.json" in process 123 the first name is "save.json.tmp-123-0"; temporaryWriter()
        // parses this form, so the two must change together.
        fs::path temp = file;
        temp += prefix + std::to_string(counter.fetch_add(1));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Built directly in the caller's variable. The type can be neither copied nor moved,
            // as a second owner's destructor would delete the file.
            return TemporaryFile(std::move(temp), fd);
        }
        error = errno;
        // Only a taken name is worth another try with the next number; an error such as a missing
        // folder would just repeat.
        if (error != EEXIST) {
            break;
        }
    }
    fail("Cannot create a temporary file to write", file, error);
}

void writeAll(const TemporaryFile& temp, const fs::path& file,
              std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(temp.fd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            fail("Cannot write " + temp.path().string() + " for", file, error);
        }
        // A write may take fewer bytes than it was given, so the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

[[noreturn]] void simulateCrash(TemporaryFile& temp, const fs::path& file, std::string_view stage) {
    // Leaves the temporary on disk, as a real crash would; the destructor still closes its
    // descriptor.
    temp.keep();
    fail("Simulated power cut at the " + std::string(stage) + " stage while writing", file, EIO);
}

void syncFolderOf(const fs::path& file) {
    // A bare name such as "save.json" has no parent path and lies in the working folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The rename has already happened, so an error from here on means the new content is in
        // place but may not survive a power cut.
        fail("Wrote but cannot open the folder to sync it, for", file, error);
    }
    // Some file systems cannot sync a folder (EINVAL); there the rename is all we can do.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!synced) {
        fail("Wrote but cannot sync the folder of", file, error);
    }
}

}  // namespace

FileError::FileError(const std::string& message, int osError)
    : std::runtime_error(message + ": " + std::system_category().message(osError)),
      osError_(osError) {}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file) {
    if (const auto& fault = readFault()) {
        if (const int error = fault(file); error != 0)
            fail("Cannot read", file, error);
    }
    int fd = -1;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // Only absence, including a path that runs through something that is not a folder, gives
        // nullopt. Other failures throw, so a caller cannot take an unreadable file for a missing
        // one and start afresh over it.
        if (error == ENOENT || error == ENOTDIR) {
            return std::nullopt;
        }
        fail("Cannot open", file, error);
    }
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // The size only saves reallocations; a failed fstat or a size of 0 does not stop the read.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    // Read to the end rather than to the size: the size of some files is not their length.
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            fail("Cannot read", file, error);
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> readText(const fs::path& file) {
    auto bytes = readAll(file);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

void writeAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
    TemporaryFile temp = createTemporaryFor(file);

    // The temporary was created with mode 0644 at most, so without this a target kept at 0600
    // would become readable to others after the rename.
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // Best effort: a file that loses its permissions is still better than a lost write.
        static_cast<void>(::fchmod(temp.fd(), existing.st_mode & 07777));
    }

    if (faultAt("write")) {
        // Half the content, 5 bytes of 10, stands for a write cut off midway.
        writeAll(temp, file, bytes.first(bytes.size() / 2));
        simulateCrash(temp, file, "write");
    }
    writeAll(temp, file, bytes);

    if (faultAt("flush")) {
        // The pages that had not reached the disk are lost.
        [[maybe_unused]] const int truncated =
            ::ftruncate(temp.fd(), static_cast<off_t>(bytes.size() / 2));
        simulateCrash(temp, file, "flush");
    }
    // Must precede the rename: otherwise a power cut could leave the target's name on content that
    // never reached the disk.
    if (::fsync(temp.fd()) != 0) {
        const int error = errno;
        fail("Cannot flush " + temp.path().string() + " for", file, error);
    }
    // Closed explicitly rather than by the destructor, so that a late write error is seen while
    // the old target is still there.
    if (const int error = temp.close(); error != 0) {
        fail("Cannot close " + temp.path().string() + " for", file, error);
    }

    if (faultAt("rename")) {
        simulateCrash(temp, file, "rename");
    }
    if (::rename(temp.path().c_str(), file.c_str()) != 0) {
        const int error = errno;
        fail("Cannot replace", file, error);
    }
    temp.keep();  // it is the target now

    syncFolderOf(file);
}

void writeAtomically(const fs::path& file, std::string_view text) {
    writeAtomically(file,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// True when the file was removed, false when there was none; other failures throw.
bool removeFile(const fs::path& file) {
    if (::unlink(file.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
        return false;
    }
    fail("Cannot remove", file, error);
}

bool exists(const fs::path& file) {
    std::error_code error;
    // A path that cannot be queried counts as not existing.
    return fs::exists(file, error);
}

void setWriteFaultForTesting(std::function<bool(std::string_view stage)> fault) {
    writeFault() = std::move(fault);
}

void setReadFaultForTesting(std::function<int(const fs::path& file)> fault) {
    readFault() = std::move(fault);
}

namespace {

// The writer's process id in a name "<file>.tmp-<pid>-<n>", or 0 when it is not such a name.
pid_t temporaryWriter(const std::string& name) {
    // The last mark counts, as the target's own name may contain one. "a.tmp-12-3" leaves "12-3",
    // which splits into the writer 12 and the counter 3.
    const auto mark = name.rfind(".tmp-");
    if (mark == std::string::npos)
        return 0;
    const std::string rest = name.substr(mark + 5);
    const auto dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size())
        return 0;
    const std::string pid = rest.substr(0, dash), counter = rest.substr(dash + 1);
    const auto digits = [](const std::string& t) {
        // Ten digits are enough for the largest id accepted below, 2147483647, and keep longer
        // digit strings away from stol.
        return t.size() <= 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pid) || !digits(counter))
        return 0;
    const long value = std::stol(pid);
    return value > 0 && value <= 0x7fffffffL ? static_cast<pid_t>(value) : 0;
}

}  // namespace

std::size_t removeLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // A folder that cannot be opened yields no entries, so the result is 0. Subfolders are not
    // searched.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        const pid_t writer = temporaryWriter(entry.path().filename().string());
        // This process's own temporaries may belong to a write under way on another thread. For
        // other writers, signal 0 below only tests for the process: ESRCH alone proves it gone,
        // while EPERM means it runs under another user.
        if (writer == 0 || writer == ::getpid())
            continue;
        // Still running: it may be writing right now.
        if (::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        if (fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

namespace {

// Past this many copies the newest replaces the last name rather than failing.
constexpr int kMaxAsideCopies = 100;

// Copy 1 of "save.json" is "save.json.unreadable", copy 2 "save.json.unreadable-2".
fs::path asideName(const fs::path& file, int copy) {
    fs::path aside = file;
    aside += copy == 1 ? ".unreadable" : ".unreadable-" + std::to_string(copy);
    return aside;
}

}  // namespace

fs::path keepAside(const fs::path& file, std::string_view what, std::string_view reason,
                   std::string_view goingOn) {
    // Stays at the last name, "-100", when copies 1 to 99 are all taken; the rename then replaces
    // what is there.
    fs::path aside = asideName(file, kMaxAsideCopies);
    for (int copy = 1; copy < kMaxAsideCopies; ++copy) {
        std::error_code ignored;
        // Looks at the link itself, so a symbolic link whose target is gone still counts as a
        // taken name.
        if (!fs::exists(fs::symlink_status(asideName(file, copy), ignored))) {
            aside = asideName(file, copy);
            break;
        }
    }
    const std::string start =
        std::string(what) + " " + file.string() + " is unreadable (" + std::string(reason) + ")";
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        logError(start + " and could not be kept as " + aside.string() + " (" + error.message() +
                 "); " + std::string(goingOn));
        // An empty path tells the caller that the file is still under its old name.
        return {};
    }
    logError(start + "; kept it as " + aside.string() + " and " + std::string(goingOn));
    return aside;
}

}  // namespace engine::files
