// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Starts a program on the X server of $DISPLAY and watches it from outside: the first frame is
// the X server's first drawing into one of the program's windows, as the DAMAGE extension
// reports it. Prints one line and ends the program:
//
//     first_frame_ms=231.042 server_ms=231 peak_rss_kb=30412 private_kb=23184
//
// first_frame_ms is from just before the program was started to the damage event's arrival
// here; server_ms is the same span measured with the X server's own millisecond timestamp of
// that event (the server's clock is CLOCK_MONOTONIC too), a check that no time was lost on the
// way. Peak RSS and private memory are read from /proc with the program stopped at the frame.
//
// Usage: orvane-first-frame PROGRAM [ARGUMENTS...]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

constexpr auto kLongestStart = std::chrono::seconds(120); // valgrind's runs included

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "orvane-first-frame: %s\n", message.c_str());
    std::exit(1);
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A field in kB of a /proc file ("VmHWM:  1234 kB"); -1 when missing.
long ProcField(pid_t pid, const char* file, const std::string& name) {
    std::ifstream proc("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(proc, line);) {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    }
    return -1;
}

// Waking on the damage event must not wait for a busy core: the observer runs before the
// program's own work. The program itself starts with the ordinary policy again.
void RunFirst() {
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &priority) != 0)
        std::fputs("orvane-first-frame: no real-time priority; figures may be late\n", stderr);
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM); // the tool cleans up as on any SIGTERM
    kill(pid, SIGCONT);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        usleep(10000);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        Fail("usage: orvane-first-frame PROGRAM [ARGUMENTS...]");
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        Fail("cannot connect to the X server of $DISPLAY");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present)
        Fail("the X server has no DAMAGE extension");
    const ReplyPtr<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(connection,
                                       xcb_damage_query_version(connection,
                                                                XCB_DAMAGE_MAJOR_VERSION,
                                                                XCB_DAMAGE_MINOR_VERSION),
                                       nullptr),
        &std::free);
    if (!version)
        Fail("DAMAGE does not answer");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // Every top-level window made from now on is announced here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const ReplyPtr<xcb_generic_error_t> selectError(
        xcb_request_check(connection, xcb_change_window_attributes_checked(
                                          connection, root, XCB_CW_EVENT_MASK, &mask)),
        &std::free);
    if (selectError)
        Fail("cannot watch the root window");

    RunFirst();
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::strerror(errno));
    if (pid == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "orvane-first-frame: %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    const auto deadline = start + kLongestStart;
    pollfd x11{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                Fail("the X server went away");
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                Fail(std::string(argv[1]) + " ended before its first frame");
            if (Clock::now() > deadline) {
                EndProgram(pid);
                Fail(std::string(argv[1]) + " showed no frame in time");
            }
            poll(&x11, 1, 100);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, well before it is mapped and painted. A window that
            // cannot be drawn into (input only) answers with an error, which is skipped below.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const Clock::time_point frame = Clock::now();
            kill(pid, SIGSTOP);
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            const long long frameNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(frame - start).count();
            // The server's timestamp is CLOCK_MONOTONIC in milliseconds, wrapped to 32 bits.
            const auto startMs = static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch())
                    .count());
            const auto serverMs = static_cast<int32_t>(notify->timestamp - startMs);
            siginfo_t state{};
            waitid(P_PID, static_cast<id_t>(pid), &state, WSTOPPED | WEXITED | WNOWAIT);
            const long privateKb = ProcField(pid, "smaps_rollup", "Private_Clean") +
                                   ProcField(pid, "smaps_rollup", "Private_Dirty");
            std::printf("first_frame_ms=%.3f server_ms=%d peak_rss_kb=%ld private_kb=%ld\n",
                        static_cast<double>(frameNs) / 1e6, serverMs,
                        ProcField(pid, "status", "VmHWM"), privateKb);
            std::fflush(stdout);
            EndProgram(pid);
            xcb_disconnect(connection);
            return 0;
        }
    }
}
