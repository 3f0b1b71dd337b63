// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#define ORVANE_CHECK_DISPLAY 1
#endif

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "unknown"
#endif

namespace {

constexpr char kProgram[] = "orvane-config";
constexpr char kUsage[] = "Usage: orvane-config [--help | --version]\n";

void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::fputs("\n"
               "Opens a window in which you type the eight settings of an Orvane clan web site\n"
               "(database host, name, user and password, admin user and password, add-member\n"
               "page password, table prefix) and save them as config.php. The window takes no\n"
               "arguments.\n"
               "\n"
               "Options:\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n",
               stdout);
}

void PrintVersion() {
    std::printf("%s %s\n", kProgram, ORVANE_VERSION);
}

#ifdef ORVANE_CHECK_DISPLAY

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

using XcbDisconnect = void (*)(void*);

// The connection that the check made, closed when the process exits (see CanOpenX11Display).
struct HeldX11Connection {
    void* connection = nullptr;
    XcbDisconnect disconnect = nullptr;
};

HeldX11Connection& Held() {
    static HeldX11Connection held;
    return held;
}

// Connects to the X server named by `display` the way the toolkit will (the XCB library, with
// its authorisation handling), loaded at run time so that building needs no X headers. When
// the library is missing the toolkit cannot use X either; it is then left to report that.
// A connection that works stays open until the process exits: an X server without other
// clients (a fresh Xvfb) resets when its last client leaves and drops connections meanwhile,
// so closing it here could make the toolkit's own connection, made right after, fail.
bool CanOpenX11Display(const std::string& display) {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<XcbDisconnect>(dlsym(xcb, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return true;
    // A server that drops the connection mid-handshake must give the message, not SIGPIPE.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    void* connection = connect(display.c_str(), nullptr);
    sigaction(SIGPIPE, &previous, nullptr);
    if (hasError(connection) != 0) {
        disconnect(connection);
        return false;
    }
    Held() = {connection, disconnect};
    std::atexit([] { Held().disconnect(Held().connection); });
    return true;
}

// A Wayland display is a socket, named absolutely or relative to XDG_RUNTIME_DIR.
bool CanOpenWaylandDisplay(const std::string& display) {
    std::string path = display;
    if (path.front() != '/') {
        const std::string_view runtimeDir = Environment("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return false;
        path = std::string(runtimeDir) + '/' + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool opened =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return opened;
}

// The platform plugin that the toolkit will load: the first of QT_QPA_PLATFORM's ';'-separated
// choices without its ':' options, or empty when it picks one itself.
std::string_view ChosenPlatform() {
    std::string_view platform = Environment("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(';'));
    return platform.substr(0, platform.find(':'));
}

// Why no display can be opened, as the end of the message (the displays tried, or which
// variable is missing), or an empty string when one can. A platform chosen explicitly
// that is neither X11 nor Wayland (offscreen, vnc, ...) is the toolkit's to check.
std::string DisplayProblem() {
    const std::string_view platform = ChosenPlatform();
    const bool x11Allowed = platform.empty() || platform == "xcb";
    const bool waylandAllowed = platform.empty() || platform.starts_with("wayland");
    if (!x11Allowed && !waylandAllowed)
        return {};
    const std::string x11(x11Allowed ? Environment("DISPLAY") : std::string_view());
    const std::string wayland(waylandAllowed ? Environment("WAYLAND_DISPLAY") : std::string_view());
    if (!wayland.empty() && CanOpenWaylandDisplay(wayland))
        return {};
    if (!x11.empty() && CanOpenX11Display(x11))
        return {};
    if (x11.empty() && wayland.empty()) {
        if (!x11Allowed)
            return " (WAYLAND_DISPLAY is not set)";
        if (!waylandAllowed)
            return " (DISPLAY is not set)";
        return " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    std::string tried;
    if (!x11.empty())
        tried = " \"" + x11 + "\"";
    if (!wayland.empty())
        tried += (tried.empty() ? " \"" : " or \"") + wayland + "\"";
    return tried;
}

#else

std::string DisplayProblem() {
    return {};
}

#endif

} // namespace

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
    bool help = false;
    bool version = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            std::fprintf(stderr, "%s: unrecognised argument '%s'\n%s", kProgram, argv[index],
                         kUsage);
            return 2;
        }
    }
    if (help) {
        PrintHelp();
        return 0;
    }
    if (version) {
        PrintVersion();
        return 0;
    }
    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s: cannot open the display%s\n", kProgram, problem.c_str());
        return 1;
    }
    return std::nullopt;
}
