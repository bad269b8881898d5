#include "storage/Files.h"

#include "core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tn {
namespace {

bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string TempPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Makes the rename itself durable; some file systems refuse fsync on directories (EINVAL).
bool SyncDirectoryOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        Log::Warning("Files: cannot open '{}': {}", path, std::strerror(errno));
        return std::nullopt;
    }
    std::string data;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        Log::Warning("Files: cannot read '{}'", path);
        return std::nullopt;
    }
    return data;
}

bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    const std::string temp = TempPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot create '{}': {}", temp, std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    int error = 0;
    const auto fail = [&](const char* what) { step = what; error = errno; };
    if (!WriteFully(fd, data)) fail("write");
    else if (::fsync(fd) != 0) fail("sync");
    if (::close(fd) != 0 && !step) fail("close");
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) fail("rename");
    if (step) {
        ::unlink(temp.c_str());
        Log::Error("Files: cannot replace '{}' ({} failed: {})", path, step, std::strerror(error));
        return false;
    }
    if (!SyncDirectoryOf(path)) Log::Warning("Files: wrote '{}' but could not sync its directory", path);
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    if (!fs::is_directory(path, checkError)) {
        Log::Error("Files: cannot create directory '{}': {}", path, ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot delete '{}': {}", path, ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteRecursive(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Files: cannot delete '{}': {}", path, ec.message());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("Files: cannot rename '{}' to '{}': {}", from, to, ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> Files::ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) {
        Log::Warning("Files: cannot list '{}': {}", dir, ec.message());
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Files::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const std::size_t head = a.find_last_not_of('/');
    const std::size_t tail = b.find_first_not_of('/');
    const std::string left = head == std::string::npos ? "" : a.substr(0, head + 1);
    const std::string right = tail == std::string::npos ? "" : b.substr(tail);
    return left + "/" + right;
}

} // namespace tn
