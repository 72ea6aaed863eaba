/*
 * Pages a long list by keeping built_ <= limit_ <= count_. Show and ShowMore set limit_, and the
 * Fill coroutine builds rows until built_ catches up. Since that progress lives in members, a
 * stopped filler can be replaced by a new one that carries on at the next row.
 */
#include "shell/kit/PagedList.h"

#include <algorithm>

#include "shell/kit/Kit.h"

namespace kit {

PagedList* PagedList::On(engine::Object* object) {
    auto* list = object->AddComponent<PagedList>();
    // The mark reads the same in every language.
    list->more_ =
        Button(object, "ButtonMore", Words::Plain("+"), SECONDARY, BUTTON_LOW, [list] { list->ShowMore(); });
    list->more_->GetObject()->SetActive(false);
    return list;
}

void PagedList::Show(int count, RowBuilder build) {
    // The old filler has to stop first: it works on the same members and would go on building into
    // the new list.
    StopTask(filler_);
    for (engine::Object* row : rows_) {
        if (reuse == Reuse::Pooled)
            row->SetActive(false);
        else
            engine::Destroy(row);
    }
    rows_.clear();
    build_ = std::move(build);
    count_ = std::max(0, count);
    built_ = 0;
    limit_ = PageLimit(firstPageSize > 0 ? firstPageSize : std::max(1, pageSize));
    UpdateMore();
    Resume();
}

void PagedList::ShowMore() {
    if (Filling() || limit_ >= count_)
        return;
    limit_ = PageLimit(limit_ + std::max(1, pageSize));
    UpdateMore();
    Resume();
}

int PagedList::PageLimit(int size) const {
    const int limit = std::min(count_, size);
    // With count_ 200, a page of 185 and restJoins 20, 185 + 20 reaches 200, so all 200 rows load;
    // with restJoins 10 the limit stays 185.
    return limit + std::max(0, restJoins) >= count_ ? count_ : limit;
}

void PagedList::OnEnable() {
    // Hiding the list stopped its filler; the rows asked for are still owed.
    Resume();
}

void PagedList::Resume() {
    // A running filler needs no restart, as its loop rereads limit_. An inactive list waits for
    // OnEnable.
    if (!Filling() || IsTaskRunning(filler_) || !GetObject()->ActiveInHierarchy())
        return;
    filler_ = StartTask(Fill());
}

engine::Task PagedList::Fill() {
    int inFrame = 0;
    while (built_ < limit_) {
        engine::Object* parent = GetObject();
        engine::Object* pooled = Pooled(built_);
        if (pooled != nullptr)
            pooled->SetActive(true);
        // Children beyond this count after the builder runs are taken as its new rows.
        const int before = parent->ChildCount();
        if (build_)
            build_(parent, built_);
        if (pooled != nullptr)
            rows_.push_back(pooled);
        for (int i = before; i < parent->ChildCount(); ++i) {
            engine::Object* row = parent->GetChild(i);
            // The "+" must stay out of rows_, or the next Show would destroy or hide it.
            if (row == (more_ ? more_->GetObject() : nullptr))
                continue;
            rows_.push_back(row);
            if (reuse != Reuse::Pooled || pooled != nullptr)
                continue;
            // The first object made for this index is the one it keeps.
            if (built_ < static_cast<int>(pool_.size()))
                pool_[static_cast<std::size_t>(built_)] = engine::Ref<engine::Object>(row);
            else if (built_ == static_cast<int>(pool_.size()))
                pool_.emplace_back(row);
            pooled = row;
        }
        ++built_;
        if (more_)
            more_->GetObject()->SetAsLastSibling();
        // No wait after the last row, so "+" is updated in that same frame.
        if (built_ < limit_ && rowsPerFrame > 0 && ++inFrame >= rowsPerFrame) {
            inFrame = 0;
            co_await engine::NextFrame();
        }
    }
    UpdateMore();
}

engine::Object* PagedList::Pooled(int index) const {
    if (reuse != Reuse::Pooled || index < 0 || index >= static_cast<int>(pool_.size()))
        return nullptr;
    engine::Object* row = pool_[static_cast<std::size_t>(index)].Get();
    return row != nullptr && !row->IsDestroyed() ? row : nullptr;
}

void PagedList::UpdateMore() {
    if (more_)
        more_->GetObject()->SetActive(!Filling() && limit_ < count_);
}

}  // namespace kit
