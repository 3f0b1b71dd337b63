#include "filereplace/ReplaceFile.h"

#include <string>

namespace orvane::filereplace {
namespace {

class Category : public std::error_category {
public:
    const char* name() const noexcept override { return "orvane.filereplace"; }
    // For logs and debuggers; the tool words its own messages.
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
        case Refusal::Device:
            return "the name is a device";
        case Refusal::NamedPipe:
            return "the name is a named pipe";
        case Refusal::Socket:
            return "the name is a socket";
        case Refusal::SpecialFile:
            return "the name is not a regular file";
        }
        return "unknown refusal";
    }
};

} // namespace

const std::error_category& RefusalCategory() {
    static const Category category;
    return category;
}

std::error_code make_error_code(Refusal refusal) {
    return {static_cast<int>(refusal), RefusalCategory()};
}

} // namespace orvane::filereplace
