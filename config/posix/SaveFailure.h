#pragma once

#include <QString>

namespace orvane::posix {

// Why a save stopped, as the steps of a save report it to the routine that words the message.
// Before the first byte is written the file "cannot be created"; after it, writing failed.
struct SaveFailure {
    enum class Stage { BeforeWriting, Writing };
    Stage stage;
    int code;       // errno, or 0 when `reason` says it instead
    QString reason; // a reason of our own where the system has no error code for it

    static SaveFailure Before(int code) { return {Stage::BeforeWriting, code, {}}; }
    static SaveFailure Writing(int code) { return {Stage::Writing, code, {}}; }
};

} // namespace orvane::posix
