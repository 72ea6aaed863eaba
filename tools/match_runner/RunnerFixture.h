#pragma once
// The small hand-written content of the card-game tests for `match_runner --fixture`: 42 kanji
// (41 with a kun reading), 21 radicals, 15 tango words and 4 idioms put straight into
// DataBaseManager, and the match pool made of all of them (rarity 1 + table index mod 5).

class RunnerFixture {
public:
    RunnerFixture() = delete;
    // Fills DataBaseManager with the fixture (on an empty database).
    static void Load();
    // The whole fixture as the match's pool, with its partner texts and words.
    static void BuildPool();
};
