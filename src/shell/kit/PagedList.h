#pragma once
// A list that shows its rows a page at a time (the kanji list, the dictionary, a summary): the
// first page, then a "+" button after the last row that loads one more page per tap. Rows are
// built by a timed task, one per frame, so a long page never stalls a frame; the "+" shows once
// the page is built and there are rows left.
//
//   auto* list = kit::PagedList::On(content);   // content: a column, usually a scroll view's
//   list->pageSize = 185;
//   list->Show(rows.size(), [&rows](engine::Object* parent, int i) { return BuildRow(parent, rows[i]); });
//
// With `reuse` = Reuse::Pooled a row is one object, kept for the list's life: a new Show hides the
// rows instead of destroying them, and row i of the new rows is built into the object that held
// row i before (Pooled(i); the builder fills it and makes nothing) or, when there is none yet,
// into a new one. Surplus objects stay hidden.

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace kit {

class PagedList : public engine::Component {
public:
    // Builds row `index` as a child of `parent` (the list's object).
    using RowBuilder = std::function<void(engine::Object* parent, int index)>;

    int pageSize = 185;
    int firstPageSize = 0;  // rows of the first page; 0: pageSize
    // A rest of at most this many rows after a page joins that page (no "+" for a few rows).
    int restJoins = 0;
    // Rows built per frame; 0: a whole page in one frame (a grid of small buttons).
    int rowsPerFrame = 1;
    enum class Reuse { Rebuilt, Pooled };
    Reuse reuse = Reuse::Rebuilt;

    // Adds a list to `object` (a column) with its "+" button "ButtonMore", hidden.
    static PagedList* On(engine::Object* object);

    // Replaces the rows: forgets those built and starts filling the first page of `count` rows.
    void Show(int count, RowBuilder build);
    // What "+" does: the next page, built one row per frame.
    void ShowMore();

    int RowCount() const { return count_; }
    int BuiltRows() const { return built_; }
    // Rows asked for so far (the pages shown); the filler builds up to this.
    int Limit() const { return limit_; }
    bool Filling() const { return built_ < limit_; }
    engine::Button* MoreButton() const { return more_; }
    // Pooled lists: the object that row `index` is built into, shown again; null when the builder
    // has to make it.
    engine::Object* Pooled(int index) const;
    int PoolSize() const { return static_cast<int>(pool_.size()); }

    void OnEnable() override;
    std::string_view Kind() const override { return "PagedList"; }

private:
    engine::Task Fill();
    int PageLimit(int size) const;
    void Resume();
    void UpdateMore();

    engine::Button* more_ = nullptr;
    RowBuilder build_;
    int count_ = 0, built_ = 0, limit_ = 0;
    std::vector<engine::Object*> rows_;
    std::vector<engine::Ref<engine::Object>> pool_;  // pooled lists: one object per row index
    engine::TaskHandle filler_{};
};

}  // namespace kit
