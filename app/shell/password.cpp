/*
 * Checks and stores passwords as Argon2id hashes made by libsodium, and still accepts a verifier
 * kept as clear text. StoredPassword turns text into upper case before hashing or comparing it,
 * while PasswordMatches compares it as given.
 */
#include "app/shell/password.h"

#include <sodium.h>

#include <array>
#include <optional>

#include "platform/log.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// The prefix that libsodium puts before such a hash tells it from clear text.
bool IsHash(std::string_view verifier) {
    return verifier.starts_with(crypto_pwhash_argon2id_STRPREFIX);
}

std::optional<std::string> Hash(std::string_view text) {
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (sodium_init() < 0 || crypto_pwhash_str_alg(hash.data(), text.data(), text.size(),
                                                   crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                                   crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    // libsodium ends the hash with a zero byte, so the array converts to a string of the right
    // length.
    return hash.data();
}

}  // namespace

bool PasswordMatches(const std::string& verifier, std::string_view entry) {
    if (verifier.empty() || entry.empty())
        return false;
    if (!IsHash(verifier))
        return verifier == entry;
    return sodium_init() >= 0 &&
           crypto_pwhash_str_verify(verifier.c_str(), entry.data(), entry.size()) == 0;
}

bool StoredPassword::Matches(std::string_view entry) const {
    return PasswordMatches(verifier, Upper(entry));
}

bool StoredPassword::Set(std::string_view text) {
    // An empty text gives an empty string, not a missing one, and so counts as success.
    const auto hash = text.empty() ? std::string{} : Hash(Upper(text));
    if (hash)
        verifier = *hash;
    return hash.has_value();
}

void StoredPassword::Upgrade() {
    if (IsSet() && !IsHash(verifier) && !Set(verifier))
        Log("A password could not be hashed, and stays as it was stored.");
}

}  // namespace kep
