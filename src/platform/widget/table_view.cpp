/*
 * Keeps a list of rows in step with their groups in the scrolled content. Inserting or deleting
 * runs layout, which stacks the rows and sets the scroll size; that clamps the position and ends
 * in onScrolled, which decides the rows that show. No separate refresh is needed after a change.
 */
#include "platform/widget/table_view.hpp"

#include "platform/system/errors.hpp"

namespace lk {

std::shared_ptr<TableView> TableView::create(Input& input, TableViewOptions options) {
    auto t = std::make_shared<TableView>(input, std::move(options));
    t->attach();
    return t;
}

// The base is built first and copies what it needs, so moving the options into tableOptions_
// afterwards loses nothing.
TableView::TableView(Input& input, TableViewOptions options)
    : ScrollView(input, {.left = options.left,
                         .top = options.top,
                         .width = options.width,
                         .height = options.height,
                         .horizontalScroll = false,
                         .verticalScroll = true,
                         .background = options.background}),
      tableOptions_(std::move(options)) {
    name = "tableView";
}

void TableView::layout() {
    double y = 0;
    for (auto& r : rows_) {
        r.group->x = 0;
        r.group->y = y;
        y += r.height;
    }
    // Rows of 120 and 40 stand at 0 and 120 and give a height of 160.
    setScrollSize(options_.width, y);
}

int TableView::insertRow(RowOptions options) {
    Row r;
    r.group = Group::create();
    r.group->name = "row";
    r.height = options.height > 0 ? options.height : tableOptions_.rowHeight;
    r.params = std::move(options.params);
    content_->insert(r.group);
    rows_.push_back(std::move(r));
    const int index = numRows() - 1;
    layout();
    if (tableOptions_.onRowRender) {
        auto keep = shared_from_this();
        // The handler runs after layout, with the row already in place. Its params pointer leads
        // into rows_, so it holds only until a row is added or removed.
        const Row& made = rows_[std::size_t(index)];
        TableRow ev{this, index, made.group, options_.width, made.height, &made.params};
        Errors::guard([&] { tableOptions_.onRowRender(ev); });
    }
    return index;
}

void TableView::deleteRow(int index) {
    if (index < 0 || index >= numRows()) return;
    // The group is held here because erase drops the table's own pointer to it. Rows below move
    // up, and their indexes fall by one.
    GroupPtr g = rows_[std::size_t(index)].group;
    rows_.erase(rows_.begin() + index);
    g->removeSelf();
    layout();
}

void TableView::deleteAllRows() {
    auto rows = std::move(rows_);
    rows_.clear();
    for (auto& r : rows) r.group->removeSelf();
    content_->y = 0;
    layout();
}

void TableView::onScrolled() {
    // Rows wholly outside the window are hidden, so they take no touches
    // there (the window's clip covers drawing, not their touches).
    for (auto& r : rows_) {
        // With a window of 480 and the content at -100, a row at 600 has its top at 500 and is
        // hidden; at -130 it is at 470 and shows. A row that just touches an edge is hidden.
        const double top = r.group->y + content_->y;
        r.group->isVisible = top < options_.height && top + r.height > 0;
    }
}

GroupPtr TableView::row(int index) const {
    return index >= 0 && index < numRows() ? rows_[std::size_t(index)].group : nullptr;
}

const std::any* TableView::rowParams(int index) const {
    return index >= 0 && index < numRows() ? &rows_[std::size_t(index)].params : nullptr;
}

void TableView::scrollToIndex(int index) {
    if (index < 0 || index >= numRows()) return;
    // The row's top goes to the window's top, except near the end, where the clamp stops sooner.
    scrollToY(-rows_[std::size_t(index)].group->y);
}

}  // namespace lk
