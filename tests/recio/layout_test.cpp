#include "recio/layout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

// One step of the writer's form in a few characters: the descriptor, its
// count, "+n" for a lead of n blanks ("+n each" before every field), "#k"
// for a top-level group's ordinal, "->m" for a group's match.
std::string step(const Op& op) {
  std::string s;
  switch (op.code) {
    case Code::Literal: return "'lit'";
    case Code::Skip: return std::to_string(op.width) + "X";
    case Code::Tab: return "T" + std::to_string(op.width);
    case Code::EndRecord: return "/";
    case Code::GroupBegin: s = std::to_string(op.count) + "(->" + std::to_string(op.match); break;
    case Code::GroupEnd: return ")->" + std::to_string(op.match);
    case Code::Int: s = std::to_string(op.count) + "I" + std::to_string(op.width); break;
    case Code::Real:
      s = std::to_string(op.count) + "F" + std::to_string(op.width) + "." + std::to_string(op.digits);
      break;
    case Code::Text: s = std::to_string(op.count) + "A" + std::to_string(op.width); break;
  }
  if (op.lead != 0) s += "+" + std::to_string(op.lead);
  if (op.each) s += " each";
  if (op.group >= 0) s += " #" + std::to_string(op.group);
  return s;
}

std::vector<std::string> steps(const Layout& l) {
  std::vector<std::string> out;
  for (const Op& op : l.write_ops()) out.push_back(step(op));
  return out;
}

TEST(LayoutParse, WriterFormFoldsSkipsAndOneFieldGroups) {
  // The skips before fields become leads; 12(1X,F7.2) is twelve fields with
  // a blank before each; re-use resumes at the last top-level group.
  const Layout l("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
  EXPECT_EQ(steps(l), (std::vector<std::string>{"1F5.1+1", "1F8.4+1", "12F7.2+1 each #0", "T112",
                                                "2F8.2+1 each #1"}));
  EXPECT_EQ(l.write_reuse(), 4u);
  // A skip before anything but a field stays a skip; a nested group of one
  // field is not folded and has no ordinal; a group of two steps stays a
  // group.
  EXPECT_EQ(steps(Layout("2X,3(4X,2(I3)),5X")),
            (std::vector<std::string>{"2X", "3(->6 #0", "4X", "2(->5", "1I3", ")->3", ")->1", "5X"}));
  // A folded group keeps its place as the re-use point.
  const Layout m("'A',3(1X,I2),/,4(2X,A1)");
  EXPECT_EQ(steps(m), (std::vector<std::string>{"'lit'", "3I2+1 each #0", "/", "4A1+2 each #1"}));
  EXPECT_EQ(m.write_reuse(), 3u);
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

// The program's layouts are constants: made by the compiler, with nothing
// to do when the program starts (constinit does not compile otherwise).
constinit const Layout kConstantRow("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
constinit const Layout kConstantMalformed("12(I5");

TEST(LayoutFirstUse, AConstantIsPreparedAtItsFirstUseAsTheSameList) {
  EXPECT_FALSE(kConstantRow.is_prepared());
  const Layout parsed_at_once{std::string("1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)")};
  EXPECT_TRUE(parsed_at_once.is_prepared());
  ASSERT_EQ(kConstantRow.ops().size(), parsed_at_once.ops().size());
  EXPECT_TRUE(kConstantRow.is_prepared());
  EXPECT_EQ(kConstantRow.reuse(), parsed_at_once.reuse());
  EXPECT_EQ(kConstantRow.write_reuse(), parsed_at_once.write_reuse());
  ASSERT_EQ(kConstantRow.write_ops().size(), parsed_at_once.write_ops().size());
  for (std::size_t k = 0; k < kConstantRow.write_ops().size(); ++k) {
    EXPECT_EQ(kConstantRow.write_ops()[k].code, parsed_at_once.write_ops()[k].code) << k;
    EXPECT_EQ(kConstantRow.write_ops()[k].count, parsed_at_once.write_ops()[k].count) << k;
  }
  EXPECT_EQ(kConstantRow.text(), "1X,F5.1,1X,F8.4,12(1X,F7.2),T112,2(1X,F8.2)");
}

TEST(LayoutFirstUse, ACopyHoldsTheSameText) {
  const Layout own_text{std::string("2X,F5.1")};
  std::vector<Layout> copies{kConstantRow, own_text};
  copies.push_back(copies[1]);
  EXPECT_EQ(copies[0].text(), kConstantRow.text());
  EXPECT_EQ(copies[0].ops().size(), 13u);
  for (std::size_t k = 1; k < copies.size(); ++k) {
    EXPECT_TRUE(copies[k].is_prepared());
    EXPECT_EQ(copies[k].text(), "2X,F5.1");
    EXPECT_NE(copies[k].text().data(), own_text.text().data());
    EXPECT_EQ(copies[k].write_ops().size(), 1u);
  }
}

TEST(LayoutFirstUse, AMalformedConstantThrowsAtEveryUse) {
  EXPECT_THROW(kConstantMalformed.ops(), LayoutError);
  EXPECT_FALSE(kConstantMalformed.is_prepared());
  EXPECT_THROW(kConstantMalformed.write_ops(), LayoutError);
}

// Runs in threads of one process may meet at a layout's first use: one
// prepares it and all see the same list.
TEST(LayoutFirstUse, ThreadsMeetingAtTheFirstUseSeeOneList) {
  static constinit const Layout kShared("/,T4,'TIME',12(I7,'-YR'),/");
  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<const Op*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      seen[static_cast<std::size_t>(t)] = kShared.write_ops().data();
    });
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  for (const Op* ops : seen) EXPECT_EQ(ops, seen[0]);
  EXPECT_EQ(kShared.ops().size(), 8u);
}

}  // namespace
}  // namespace df
