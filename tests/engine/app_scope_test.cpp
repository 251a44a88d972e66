/*
 * Checks that values declared once as inline statics are kept per AppScope: a nested scope starts
 * from the initial values, and the outer set returns when it ends. The second test reads the order
 * of destruction from ended, which the destructor of Noted fills.
 */
#include "engine/core/app_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ended;

struct Noted {
  std::string name;
  ~Noted() {
    // A value whose name was left empty ends without a record.
    if (!name.empty()) ended.push_back(name);
  }
};

struct Holder {
  static inline AppLocal<int> count{7};
  static inline AppLocal<std::vector<int>> list;
  static inline AppLocal<Noted> first;
  static inline AppLocal<Noted> second;
};

class Widget {
 public:
  static inline AppInstance<Widget> Instance;
};

TEST(AppScopeTest, EachRunStartsFromTheInitialValuesAndKeepsItsOwn) {
  {
    AppScope run;
    EXPECT_EQ(Holder::count, 7);
    Holder::count = 9;
    Holder::list->push_back(1);
    Widget widget;
    Widget::Instance = &widget;
    EXPECT_EQ(Widget::Instance, &widget);
    {
      AppScope inner;
      EXPECT_EQ(Holder::count, 7);
      EXPECT_TRUE(Holder::list->empty());
      EXPECT_EQ(Widget::Instance, nullptr);
    }
    // The outer run is current again, with its values.
    EXPECT_EQ(Holder::count, 9);
    EXPECT_EQ(Holder::list->size(), 1u);
    Widget::Instance = nullptr;
  }
  AppScope next;
  EXPECT_EQ(Holder::count, 7);
  EXPECT_TRUE(Holder::list->empty());
  EXPECT_EQ(Widget::Instance, nullptr);
}

TEST(AppScopeTest, ValuesGoInTheReverseOrderOfTheirFirstUse) {
  ended.clear();
  {
    AppScope run;
    // Used first though declared after first, so the expected order can only follow use.
    Holder::second->name = "second";
    Holder::first->name = "first";
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
