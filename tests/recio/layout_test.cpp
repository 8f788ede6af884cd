#include "recio/layout.h"

#include <gtest/gtest.h>

namespace df {
namespace {

using Code = Op::Code;

TEST(LayoutParse, DescriptorsAndGroups) {
  const Layout l("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
  const auto ops = l.ops();
  ASSERT_EQ(ops.size(), 13u);
  EXPECT_EQ(ops[0].code, Code::Skip);
  EXPECT_EQ(ops[1].code, Code::Real);
  EXPECT_EQ(ops[1].width, 5);
  EXPECT_EQ(ops[1].digits, 1);
  EXPECT_EQ(ops[4].code, Code::GroupBegin);
  EXPECT_EQ(ops[4].count, 12);
  EXPECT_EQ(ops[4].match, 7);
  EXPECT_EQ(ops[7].code, Code::GroupEnd);
  EXPECT_EQ(ops[7].match, 4);
  EXPECT_EQ(ops[8].code, Code::Tab);
  EXPECT_EQ(ops[8].width, 112);
  // Re-use resumes at the last top-level group, 2(1X,F8.2).
  EXPECT_EQ(l.reuse(), 9u);
  EXPECT_TRUE(l.reusable());
}

TEST(LayoutParse, WriterFormFoldsSkipsAndOneFieldGroups) {
  const Layout l("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
  const auto ops = l.write_ops();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].code, Code::Real);
  EXPECT_EQ(ops[0].lead, 1);
  EXPECT_EQ(ops[0].width, 5);
  EXPECT_FALSE(ops[0].each);
  EXPECT_EQ(ops[1].lead, 1);
  // 12(1X,F7.2): twelve fields, one blank before each.
  EXPECT_EQ(ops[2].code, Code::Real);
  EXPECT_EQ(ops[2].count, 12);
  EXPECT_EQ(ops[2].width, 7);
  EXPECT_EQ(ops[2].lead, 1);
  EXPECT_TRUE(ops[2].each);
  EXPECT_EQ(ops[2].group, 0);
  EXPECT_EQ(ops[3].code, Code::Tab);
  EXPECT_EQ(ops[4].count, 2);
  EXPECT_EQ(ops[4].group, 1);
  EXPECT_EQ(l.write_reuse(), 4u);
  // A skip before anything but a field stays a skip; a nested group of one
  // field is not folded and has no ordinal; a group of two steps stays a
  // group.
  const Layout m("2X,3(4X,2(I3)),5X");
  const auto w = m.write_ops();
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(w[0].code, Code::Skip);
  EXPECT_EQ(w[1].code, Code::GroupBegin);
  EXPECT_EQ(w[1].group, 0);
  EXPECT_EQ(w[1].match, 6);
  EXPECT_EQ(w[2].code, Code::Skip);
  EXPECT_EQ(w[3].code, Code::GroupBegin);
  EXPECT_EQ(w[3].group, -1);
  EXPECT_EQ(w[4].code, Code::Int);
  EXPECT_EQ(w[4].lead, 0);
  EXPECT_EQ(w[7].code, Code::Skip);
}

TEST(LayoutParse, LiteralsWithDoubledApostrophe) {
  const Layout l("'IT''S',/,6(/),127('-')");
  ASSERT_GE(l.ops().size(), 2u);
  EXPECT_EQ(l.literal(l.ops()[0]), "IT'S");
  EXPECT_EQ(l.ops()[1].code, Code::EndRecord);
  EXPECT_EQ(l.ops()[2].code, Code::GroupBegin);
  EXPECT_EQ(l.ops()[2].count, 6);
  EXPECT_FALSE(l.reusable());
}

TEST(LayoutParse, RepeatedDataAndNoGroupResumesAtStart) {
  const Layout l("25X,20I4");
  ASSERT_EQ(l.ops().size(), 2u);
  EXPECT_EQ(l.ops()[1].code, Code::Int);
  EXPECT_EQ(l.ops()[1].count, 20);
  EXPECT_EQ(l.ops()[1].width, 4);
  EXPECT_EQ(l.reuse(), 0u);
  const Layout a("20A4");
  EXPECT_EQ(a.ops()[0].code, Code::Text);
  EXPECT_EQ(a.ops()[0].count, 20);
}

TEST(LayoutParse, MalformedLayoutsAreRejected) {
  for (const char* bad : {"'open", "12(I5", "I5)", "X", "F8", "Q3", "I0", "0(I5)"}) {
    EXPECT_THROW(Layout{bad}, LayoutError) << bad;
  }
}

}  // namespace
}  // namespace df
