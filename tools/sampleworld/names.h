// Made-up names and idents for the sample world. Airport idents start with Q and a letter, ILS
// idents with Q and a digit: no real location indicator starts with Q.
#pragma once

#include <string>
#include <vector>

#include "tools/sampleworld/rng.h"

namespace sampleworld {

class NameMaker {
  public:
    explicit NameMaker(Rng rng) : rng_(rng) {}
    // A capitalised word of minSyllables..maxSyllables syllables ("Velmora").
    std::string word(int minSyllables = 2, int maxSyllables = 3);

  private:
    Rng rng_;
};

// `count` distinct codes: prefix followed by `length` characters drawn from the alphabets in
// turn (one alphabet per position), in a seeded order. Throws when the space is too small.
std::vector<std::string> DistinctCodes(Rng& rng, size_t count, const std::string& prefix,
                                       const std::vector<std::string>& alphabets);

extern const std::string kLetters;
extern const std::string kDigits;
extern const std::string kLettersDigits;

} // namespace sampleworld
