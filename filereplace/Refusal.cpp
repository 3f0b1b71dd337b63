// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/KernelFileSystems.h"
#include "filereplace/ReplaceFile.h"

#include <string>

namespace orvane::filereplace {
namespace {

// Gives std::error_code two vocabularies of the module's own: one whose values are Refusal
// enumerators, and one whose values are file system magic numbers. make_error_code pairs a refusal
// with the first category, and message() later turns the stored number back into text. For the
// second, a single table serves both the test of a magic number and the lookup of its name, so the
// two cannot disagree.
class Category : public std::error_category {
public:
    const char* name() const noexcept override { return "orvane.filereplace"; }
    // For logs and debuggers; the tool words its own messages.
    std::string message(int value) const override {
        // Without a default label, a compiler that checks enum switches can point out a new
        // Refusal lacking a text; unlisted values, 0 included, reach the return below.
        switch (static_cast<Refusal>(value)) {
        case Refusal::Device:
            return "the name is a device";
        case Refusal::NamedPipe:
            return "the name is a named pipe";
        case Refusal::Socket:
            return "the name is a socket";
        case Refusal::SpecialFile:
            return "the name is not a regular file";
        case Refusal::Folder:
            return "the name is a folder";
        case Refusal::InUse:
            return "another program is using the file";
        case Refusal::TooLarge:
            return "the file is too large to rewrite in place";
        case Refusal::ForeignLink:
            return "a symbolic link on the path belongs to another user";
        }
        return "unknown refusal";
    }
};

// Linux's magic numbers of the file systems that hold the kernel's interfaces, not files.
struct KernelFileSystem {
    unsigned magic;
    const char* name;
};
constexpr KernelFileSystem kKernelFileSystems[] = {
    {0x9fa0, "proc"},           {0x62656572, "sysfs"},      {0x64626720, "debugfs"},
    {0x74726163, "tracefs"},    {0x27e0eb, "cgroup"},       {0x63677270, "cgroup2"},
    {0x73636673, "securityfs"}, {0x62656570, "configfs"},   {0x6165676c, "pstore"},
    {0xcafe4a11, "bpf"},        {0xde5e81e4, "efivarfs"},   {0x42494e4d, "binfmt_misc"},
    {0x65735543, "fusectl"},    {0xf97cff8c, "selinuxfs"},  {0x43415d53, "smackfs"},
    {0x6e736673, "nsfs"},       {0x19800202, "mqueue"},     {0x958458f6, "hugetlbfs"},
    {0x1cd1, "devpts"},         {0x67596969, "rpc_pipefs"}, {0x6e667364, "nfsd"},
};

class KernelFileSystemNames : public std::error_category {
public:
    const char* name() const noexcept override { return "orvane.filereplace.kernelfs"; }
    std::string message(int value) const override {
        for (const KernelFileSystem& kind : kKernelFileSystems) {
            // An error_code holds an int, so with 32 bits 0xf97cff8c arrives as -109248628; the
            // cast back to unsigned restores it for the comparison.
            if (kind.magic == static_cast<unsigned>(value))
                return kind.name;
        }
        return "kernel";
    }
};

} // namespace

const std::error_category& KernelFileSystemCategory() {
    // Categories compare by address, so every code must refer to this one object, built on the
    // first call.
    static const KernelFileSystemNames category;
    return category;
}

bool IsKernelFileSystem(unsigned magic) {
    for (const KernelFileSystem& kind : kKernelFileSystems) {
        if (kind.magic == magic)
            return true;
    }
    return false;
}

const std::error_category& RefusalCategory() {
    static const Category category;
    return category;
}

std::error_code make_error_code(Refusal refusal) { // NOLINT(readability-identifier-naming)
    // Enumerators start at 1 (InUse is 6), because a code of value 0 would test as success.
    return {static_cast<int>(refusal), RefusalCategory()};
}

} // namespace orvane::filereplace
