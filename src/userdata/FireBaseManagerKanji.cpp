// FireBaseManager: kanji unlock and lock, the bulk operations and their preview.

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "content/DataBaseManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/Log.h"
#include "services/Worker.h"
#include "userdata/FireBaseManager.h"
#include "userdata/FireBaseManagerState.h"
#include "userdata/GameStatus.h"
#include "userdata/KanjiUnlockRules.h"

using firebase_detail::FirstError;
using firebase_detail::State;
using services::Result;
using services::Unit;
using Json = services::dbtree::Json;
using WordMap = UserKanjiData::value_type::second_type;

namespace {

int ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool IsHeld(const KanjiInstant& kanji) {
    return DataBaseManager::UserData_KanjiList.contains(kanji.Kanji());
}

enum class Held { Any, Locked };

// The kanji a filter covers, in table order (the day's order for a study-plan day).
FireBaseManager::KanjiList Covered(int type, const std::string& filterValues, Held held, bool needKun) {
    FireBaseManager::KanjiList out;
    const auto keep = [&](const FireBaseManager::KanjiRef& k) {
        if (!k || (held == Held::Locked && IsHeld(*k)))
            return;
        if (needKun && k->GetKunYomi().empty())
            return;
        out.push_back(k);
    };
    if (filterValues.empty()) {
        for (const auto& k : DataBaseManager::KanjiList)
            keep(k);
    } else if (type < KanjiInstant::TotalType) {
        for (const auto& k : DataBaseManager::KanjiList)
            if (k && kanjiunlock::MatchesFilter(*k, type, filterValues))
                keep(k);
    } else {
        const int day = kanjiunlock::FilterDay(filterValues);
        const int grade = ParseInt(FireBaseManager::GetOption(Options::CurrentProgressGrade));
        for (const auto& k : DataBaseManager::GetKanjiInstantProgressListByDay(day, grade))
            keep(k);
    }
    return out;
}

void Finish(const FireBaseManager::KanjiDone& done, KanjiUpdateOutcome outcome) {
    if (done)
        done(outcome);
}

void DropAdded(const std::vector<std::string>& kanjis) {
    for (const auto& kanji : kanjis) {
        const WordMap* words = DataBaseManager::UserData_KanjiList.Find(kanji);
        if (words && words->empty())
            DataBaseManager::UserData_KanjiList.Erase(kanji);
    }
}

// One kanji update on its way: what it changed in memory (to roll back), what it sends, what it
// holds of gold and slots.
struct KanjiWrite {
    std::vector<std::string> added;
    std::vector<std::pair<std::string, WordMap>> removed;
    Json update;
    bool isUnlock = false;
    bool fromWatchAds = false;
    int price = 0;
    int slotsTaken = 0;
    std::uint64_t epoch = 0;
    std::uint64_t savesBefore = 0;
    FireBaseManager::KanjiDone done;
};

// Memory, gold, slots and cache back to what they were before the update, then the message.
void RollBack(KanjiWrite& w) {
    auto& st = State();
    st.pendingSlots = std::max(0, st.pendingSlots - w.slotsTaken);
    DropAdded(w.added);
    for (auto& [kanji, words] : w.removed)
        if (!DataBaseManager::UserData_KanjiList.contains(kanji))
            DataBaseManager::UserData_KanjiList.Insert(kanji, std::move(words));
    if (w.price > 0)
        GameManager::SetGoldValue(GameManager::GoldValue() + w.price);
    // A save made meanwhile (another unlock, a word level) held the rolled-back state.
    if (st.kanjiCacheSaves != w.savesBefore)
        GameStatus::SaveKanjiList();
    FireBaseManager::Toast("share.error.internet");
    Finish(w.done, KanjiUpdateOutcome::NoConnection);
}

services::Worker& ProbeWorker() {
    static services::Worker worker;
    return worker;
}

// Asks HasConnection when a test set it, else probes our server's status page on the worker; the
// answer always arrives through `done` on the main thread.
void ProbeConnection(std::function<void(bool)> done) {
    if (FireBaseManager::HasConnection) {
        done(FireBaseManager::HasConnection());
        return;
    }
    services::PostFn post = FireBaseManager::database->Post();
    ProbeWorker().Run([post, settings = Helper::GetProbeSettings(), done = std::move(done)]() mutable {
        const bool connected = Helper::CheckInternetConnection(settings);
        post([done = std::move(done), connected] { done(connected); });
    });
}

void SendKanjiWrite(const std::shared_ptr<KanjiWrite>& write) {
    engine::Log("Trying to update Kanji...");
    FireBaseManager::database->GetReference(FireBaseManager::UserPath(FireBaseManager::FB_KANJILIST))
        .UpdateChildren(write->update, [write](Result<Unit> r) {
            auto& st = State();
            if (st.userEpoch != write->epoch) {
                engine::Log("A kanji update of a previous user completed; ignored");
                return;
            }
            if (!r.IsDone()) {
                engine::LogError("Failed to update Kanji: " + FirstError(r));
                RollBack(*write);
                return;
            }
            st.pendingSlots = std::max(0, st.pendingSlots - write->slotsTaken);
            engine::Log("Succesfully updated Kanji");
            // The cache and its hash follow only a write that the cloud holds, so a failed write can
            // never leave a kanji unlocked (for free) at the next start.
            GameStatus::SaveKanjiList();
            if (write->price > 0) {
                FireBaseManager::UseGold(write->price);
                FireBaseManager::AddSlot(write->price / GameManager::KANJI_PRICE);
            } else if (write->isUnlock && write->fromWatchAds) {
                FireBaseManager::AddSlot(1);
            }
            Finish(write->done, KanjiUpdateOutcome::Updated);
        });
}

}  // namespace

int FireBaseManager::FreeSlots() {
    return GameManager::AllSlots + State().pendingSlots -
           static_cast<int>(DataBaseManager::UserData_KanjiList.size());
}

KanjiUpdateOutcome FireBaseManager::UnlockKanji(const KanjiRef& kanjiInstant, bool fromWatchAds,
                                                KanjiDone done) {
    return UpdateKanjiBash({kanjiInstant}, true, fromWatchAds, std::move(done));
}

KanjiUpdateOutcome FireBaseManager::GrantTutorialKanji(const KanjiRef& kanjiInstant, KanjiDone done) {
    auto& held = DataBaseManager::UserData_KanjiList;
    if (!kanjiInstant || held.contains(kanjiInstant->Kanji())) {
        Finish(done, KanjiUpdateOutcome::NothingToDo);
        return KanjiUpdateOutcome::NothingToDo;
    }
    if (!user || !database) {
        engine::LogError("Cannot update Kanji: no signed-in user or database");
        Finish(done, KanjiUpdateOutcome::NoConnection);
        return KanjiUpdateOutcome::NoConnection;
    }
    const std::string& kanji = kanjiInstant->Kanji();
    held[kanji];
    auto write = std::make_shared<KanjiWrite>();
    write->added = {kanji};
    write->update = Json::object();
    write->update[kanji] = 0;
    write->isUnlock = true;
    write->done = std::move(done);
    write->epoch = State().userEpoch;
    write->savesBefore = State().kanjiCacheSaves;
    SendKanjiWrite(write);
    return KanjiUpdateOutcome::Updated;
}

void FireBaseManager::CheckConnection(std::function<void(bool)> done) {
    if (!HasConnection && !database) {
        done(false);
        return;
    }
    ProbeConnection(std::move(done));
}

KanjiUpdateOutcome FireBaseManager::UnlockKanjiBash(const KanjiList& kanjiInstants, bool fromWatchAds,
                                                    KanjiDone done) {
    return UpdateKanjiBash(kanjiInstants, true, fromWatchAds, std::move(done));
}

KanjiUpdateOutcome FireBaseManager::ResetKanji(const KanjiRef& kanjiInstant, KanjiDone done) {
    return UpdateKanjiBash({kanjiInstant}, false, false, std::move(done));
}

KanjiUpdateOutcome FireBaseManager::ResetKanjiBash(const KanjiList& kanjiInstants, KanjiDone done) {
    return UpdateKanjiBash(kanjiInstants, false, false, std::move(done));
}

KanjiUpdateOutcome FireBaseManager::UpdateKanjiBash(const KanjiList& kanjiInstants, bool isUnlock,
                                                    bool fromWatchAds, KanjiDone done) {
    auto& held = DataBaseManager::UserData_KanjiList;
    const int freeBefore = FreeSlots();
    std::vector<std::string> added;
    std::vector<std::pair<std::string, WordMap>> removed;
    // Only kanji whose state changes are sent: an unlocked kanji is never written as 0 again,
    // which would wipe its word progress in the cloud.
    Json update = Json::object();
    for (const auto& k : kanjiInstants) {
        if (!k)
            continue;
        const std::string& kanji = k->Kanji();
        if (isUnlock) {
            if (held.contains(kanji))
                continue;
            held[kanji];
            added.push_back(kanji);
            update[kanji] = 0;
        } else if (WordMap* words = held.Find(kanji)) {
            removed.emplace_back(kanji, std::move(*words));
            held.Erase(kanji);
            update[kanji] = nullptr;
        }
    }
    if (added.empty() && removed.empty()) {
        Finish(done, KanjiUpdateOutcome::NothingToDo);
        return KanjiUpdateOutcome::NothingToDo;
    }
    if (!user || !database) {
        DropAdded(added);
        for (auto& [kanji, words] : removed)
            held.Insert(kanji, std::move(words));
        engine::LogError("Cannot update Kanji: no signed-in user or database");
        Finish(done, KanjiUpdateOutcome::NoConnection);
        return KanjiUpdateOutcome::NoConnection;
    }

    // Only the kanji beyond the free slots at this moment are paid for; their slots count at once.
    auto write = std::make_shared<KanjiWrite>();
    write->added = std::move(added);
    write->removed = std::move(removed);
    write->update = std::move(update);
    write->isUnlock = isUnlock;
    write->fromWatchAds = fromWatchAds;
    write->done = std::move(done);
    if (isUnlock && fromWatchAds) {
        write->slotsTaken = 1;
    } else if (isUnlock) {
        const int paid = std::max(0, static_cast<int>(write->added.size()) - std::max(0, freeBefore));
        write->slotsTaken = paid;
        write->price = paid * GameManager::KANJI_PRICE;
    }
    if (isUnlock && GameManager::GoldValue() < write->price) {
        DropAdded(write->added);
        Toast("share.notification.notenoughgold");
        Finish(write->done, KanjiUpdateOutcome::NotEnoughGold);
        return KanjiUpdateOutcome::NotEnoughGold;
    }
    // Gold and slots are held from here on, so an unlock asked for while this one waits is priced
    // against them; a refusal gives them back.
    auto& state = State();
    write->epoch = state.userEpoch;
    write->savesBefore = state.kanjiCacheSaves;
    state.pendingSlots += write->slotsTaken;
    if (write->price > 0) {
        GameManager::SetGoldValue(GameManager::GoldValue() - write->price);
        // A paid unlock goes ahead only while our server answers; the probe blocks for up to its
        // time-out, so it runs on a worker and its answer comes back on the main thread.
        ProbeConnection([write](bool connected) {
            if (State().userEpoch != write->epoch) {
                engine::Log("A connection check of a previous user completed; ignored");
                return;
            }
            if (!connected) {
                RollBack(*write);
                return;
            }
            SendKanjiWrite(write);
        });
        return KanjiUpdateOutcome::Updated;
    }
    SendKanjiWrite(write);
    return KanjiUpdateOutcome::Updated;
}

int FireBaseManager::CheckUnlockAllKanji(int type, const std::string& filterValues) {
    const auto candidates = Covered(type, filterValues, Held::Locked, false);
    return kanjiunlock::PreviewCode(FreeSlots(), static_cast<int>(candidates.size()),
                                    GameManager::GoldValue(), GameManager::KANJI_PRICE);
}

FireBaseManager::KanjiList FireBaseManager::UnlockAllKanji(int type, const std::string& filterValues,
                                                           bool isInit, KanjiDone done) {
    // Kanji held beyond the slots leave no free slot but do not eat into what the gold buys.
    const int room =
        std::max(0, FreeSlots()) + (isInit ? 0 : GameManager::GoldValue() / GameManager::KANJI_PRICE);
    if (room <= 0) {
        Finish(done, KanjiUpdateOutcome::NothingToDo);
        return {};
    }
    const bool needKun = isInit && !filterValues.empty() && type < KanjiInstant::TotalType;
    KanjiList list = Covered(type, filterValues, Held::Locked, needKun);
    if (static_cast<int>(list.size()) > room)
        list.resize(static_cast<std::size_t>(room));
    UpdateKanjiBash(list, true, false, std::move(done));
    return list;
}

FireBaseManager::KanjiList FireBaseManager::ResetAllKanji(int type, const std::string& filterValues) {
    if (filterValues.empty()) {
        ResetAll();
        return DataBaseManager::KanjiList;
    }
    KanjiList list = Covered(type, filterValues, Held::Any, false);
    UpdateKanjiBash(list, false, false);
    return list;
}

void FireBaseManager::ResetAll() {
    DataBaseManager::UserData_KanjiList = {};
    if (user && database)
        database->GetReference(UserPath(FB_KANJILIST)).RemoveValue();
    GameStatus::SaveKanjiList();
}


