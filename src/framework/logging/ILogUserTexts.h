// What a context can offer the log besides its getters: the texts that a record carries of its user, put into the
// record's own texts with no text made between, as a line written in a battle frame wants. The log asks a context for
// it first and reads the getters of one that does not offer it.
#pragma once

#include <string>

namespace Quorvel {

class ILogUserTexts {
public:
    virtual void CopyLogTexts(std::string& vendor, std::string& sessionShortId, std::string& country,
                              std::string& clientVersion) const = 0;

protected:
    ~ILogUserTexts() = default;
};

}  // namespace Quorvel
