#pragma once
// A scrolling table: rows stacked from the top, each of its own height,
// dragged up and down by touch. Rows have no lines between them, the table
// has no scroll bar and, unless given one, no background. Each row is a group
// whose origin is the row's top left corner; the table's onRowRender fills it
// once, when the row is inserted.
//
//   auto table = lk::TableView::create(input, {.left = 643, .top = 0, .width = 157,
//       .height = 480, .rowHeight = 120,
//       .onRowRender = [](const lk::TableRow& r) { r.row->insert(...); }});
//   table->insertRow({.params = std::string("p3")});
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/widget/scroll_view.hpp"

namespace lk {

class TableView;

struct TableRow {
    TableView* table = nullptr;
    int index = 0;  // 0-based, top to bottom
    GroupPtr row;
    double width = 0, height = 0;
    const std::any* params = nullptr;
};

struct TableViewOptions {
    double left = 0, top = 0, width = 0, height = 0;
    double rowHeight = 40;  // for rows inserted without a height of their own
    std::optional<Color> background = std::nullopt;
    std::function<void(const TableRow&)> onRowRender = {};
};

struct RowOptions {
    double height = 0;  // 0: the table's rowHeight
    std::any params = {};
};

class TableView : public ScrollView {
  public:
    static std::shared_ptr<TableView> create(Input& input, TableViewOptions options);
    TableView(Input& input, TableViewOptions options);
    const char* kind() const override { return "tableView"; }

    // Appends a row at the bottom; returns its index.
    int insertRow(RowOptions options = {});
    void deleteRow(int index);
    void deleteAllRows();
    int numRows() const { return int(rows_.size()); }
    GroupPtr row(int index) const;
    const std::any* rowParams(int index) const;

    // Content offset from the top (0 at rest, negative once scrolled down).
    double scrollY() const { return content_->y; }
    void scrollToY(double y) { scrollTo(0, y); }
    void scrollToIndex(int index);

  private:
    struct Row {
        GroupPtr group;
        double height = 0;
        std::any params;
    };
    void layout();
    void onScrolled() override;

    TableViewOptions tableOptions_;
    std::vector<Row> rows_;
};
using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace lk
