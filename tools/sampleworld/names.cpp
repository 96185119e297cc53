/*
 * Makes the sample world's invented place names and its sets of unique idents. NameMaker::word
 * joins random syllables from the onset, vowel and coda tables using the generator it holds.
 * DistinctCodes builds codes one position per alphabet and throws away repeats until it has
 * enough. Both draw only from the Rng they are given, so one seed always gives the same names and
 * codes.
 */
#include "tools/sampleworld/names.h"

#include <cctype>
#include <set>
#include <stdexcept>

namespace sampleworld {

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDigits = "0123456789";
const std::string kLettersDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

namespace {
const char* const kOnsets[] = {"b", "br", "c",  "d", "dr", "f",  "g", "gr", "h", "k",   "kl", "l",  "m",
                               "n", "p",  "qu", "r", "s",  "st", "t", "tr", "v", "vel", "z",  "th", "w"};
const char* const kVowels[] = {"a", "e", "i", "o", "u", "ae", "io", "ou", "y"};
const char* const kCodas[] = {"", "", "", "n", "r", "s", "l", "m", "x", "th", "nd", "rk"};
} // namespace

// Each syllable is an onset plus a vowel. The last syllable always takes a coda, and earlier ones
// take one 30% of the time; three of the coda entries are empty, so a coda can still add nothing.
std::string NameMaker::word(int minSyllables, int maxSyllables) {
    int n = rng_.range(minSyllables, maxSyllables);
    std::string w;
    for (int i = 0; i < n; ++i) {
        w += kOnsets[rng_.below(std::size(kOnsets))];
        w += kVowels[rng_.below(std::size(kVowels))];
        if (i == n - 1 || rng_.chance(0.3)) w += kCodas[rng_.below(std::size(kCodas))];
    }
    w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    return w;
}

std::vector<std::string> DistinctCodes(Rng& rng, size_t count, const std::string& prefix,
                                       const std::vector<std::string>& alphabets) {
    // The number of possible codes is the product of the alphabet sizes, for example 26*26*26 =
    // 17576 for three letters. Asking for more than 70% of that (12303 here) throws, so the retry
    // loop below never has to hunt for the last few free codes.
    double space = 1;
    for (const auto& a : alphabets)
        space *= static_cast<double>(a.size());
    if (static_cast<double>(count) > space * 0.7)
        throw std::length_error("code space too small for " + prefix);
    std::set<std::string> seen;
    std::vector<std::string> out;
    out.reserve(count);
    // Draws codes at random and keeps only those not seen before. Output order is the order of
    // first drawing, so the same seed gives the same list.
    while (out.size() < count) {
        std::string code = prefix;
        for (const auto& a : alphabets)
            code += a[rng.below(a.size())];
        if (seen.insert(code).second) out.push_back(code);
    }
    return out;
}

} // namespace sampleworld
