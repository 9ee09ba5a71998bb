// POSIX and Windows branches of the platform calls.
#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef _WIN32
// windows.h before shellapi.h, which needs its definitions.
#include <windows.h>

#include <shellapi.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <strings.h>

#include <cerrno>
#include <climits>
#include <fstream>
extern char** environ;
#endif

namespace Platform {

#ifdef _WIN32

std::string ProgramFile() {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

void* LibraryOpen(const std::string& path) {
    // LoadLibrary wants backslashes; the caller joins the folder and the name with a slash.
    std::string native = path;
    for (char& c : native) {
        if (c == '/') c = '\\';
    }
    return reinterpret_cast<void*>(LoadLibraryA(native.c_str()));
}

void* LibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

bool StartDetached(const std::string& program) {
    auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, nullptr, program.c_str(), "", "", SW_HIDE));
    return result > 32;
}

bool OpenWithShell(const std::string& path) {
    auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path.c_str(), "", "", SW_SHOWNORMAL));
    return result > 32;
}

void LowestThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE); }

void ShowStartupError(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s\n", text.c_str());
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// A Windows message box belongs to the thread that shows it.
TForkedHelpersEndWithUs::TForkedHelpersEndWithUs() = default;
TForkedHelpersEndWithUs::~TForkedHelpersEndWithUs() = default;

#else

std::string ProgramFile() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

void* LibraryOpen(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

namespace {

// In a child just forked: asks for SIGKILL when the process that forked it ends, and ends at once
// if that has already happened. Only async-signal-safe calls.
void EndWithParent([[maybe_unused]] pid_t parent) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
#endif
}

std::atomic<int> HelpersEndingWithUs{0};
std::atomic<pid_t> HelpersParent{0};

void AfterForkInChild() {
    if (HelpersEndingWithUs.load() > 0) EndWithParent(HelpersParent.load());
}

// In a forked child: runs argv, or reports the failure with one byte on report and ends. Only
// async-signal-safe calls.
[[noreturn]] void ExecOrReport(const std::vector<char*>& argv, int report) {
    fcntl(report, F_SETFD, FD_CLOEXEC);
    execvp(argv[0], argv.data());
    char failed = 1;
    (void)!write(report, &failed, 1);
    _exit(127);
}

// Runs argv[0], searched on the PATH. Detached, it runs in a new session and is double-forked
// so that it never stays a zombie of ours; otherwise it is waited for, and killed if this
// process ends first. True when it started.
bool Spawn(const std::vector<std::string>& arguments, bool detach) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (pipe(report) != 0) return false;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        close(report[0]);
        if (!detach) {
            EndWithParent(parent);
            ExecOrReport(argv, report[1]);
        }
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) ExecOrReport(argv, report[1]);
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    char failed = 0;
    ssize_t got = -1;  // 0 bytes: the exec succeeded and closed the pipe
    while ((got = read(report[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got == 0 && (!detach || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
}

}  // namespace

bool StartDetached(const std::string& program) { return Spawn({program}, true); }

TForkedHelpersEndWithUs::TForkedHelpersEndWithUs() {
    static const bool registered = pthread_atfork(nullptr, nullptr, AfterForkInChild) == 0;
    if (!registered) return;
    HelpersParent = getpid();
    HelpersEndingWithUs++;
}

TForkedHelpersEndWithUs::~TForkedHelpersEndWithUs() {
    if (HelpersEndingWithUs.load() > 0) HelpersEndingWithUs--;
}

// The web address of an Internet Shortcut file ("[InternetShortcut]" then "URL=..."), when it is
// an http or https address; empty otherwise.
std::string ShortcutAddress(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[InternetShortcut]";
        } else if (inSection && line.rfind("URL=", 0) == 0) {
            const std::string address = line.substr(4);
            const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
            return web ? address : std::string();
        }
    }
    return std::string();
}

bool OpenWithShell(const std::string& path) {
    // Desktop openers do not know Windows' Internet Shortcut files: open the web address in them.
    const bool shortcut = path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".url") == 0;
    if (shortcut) {
        const std::string address = ShortcutAddress(path);
        return !address.empty() && Spawn({"xdg-open", address}, true);
    }
    return Spawn({"xdg-open", path}, true);
}

void LowestThreadPriority() {
    // On Linux the nice value is per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

void ShowStartupError(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    const std::vector<std::vector<std::string> > dialogs = {
        {"zenity", "--error", "--title=" + caption, "--text=" + text},
        {"kdialog", "--title", caption, "--error", text},
        {"xmessage", "-center", "-title", caption, text},
    };
    for (const auto& dialog : dialogs) {
        if (Spawn(dialog, false)) return;
    }
}

#endif

std::string ProgramDirectory() {
    std::string file = ProgramFile();
    size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace Platform
