#pragma once
// The user options kept in FireBaseManager::UserOptions. The numbers are the options' identities in
// stored data; the enumeration order of the option maps is fixed separately (see FireBaseManager).

enum class Options : int {
    SortKanji = 0,
    UserName = 1,
    Avatar = 2,
    MusicVolume = 3,
    SoundVolume = 4,
    KanjiMatchingLastScores = 5,
    KanjiMatchingBestScores = 6,
    Language = 7,
    ClosedSuggestion = 8,
    NotificationTime = 9,
    FinishedRanksKanji = 10,
    HideLearntFlashCard = 11,
    HideAutomaticConfirmationKanjiBoard = 12,
    IsTurnedOnWorldHint = 13,
    CurrentProgressGrade = 14,
    CurrentProgress = 15,
};
