/* zelk_do_dialog passes without input only when a row asks for it: a row
 * that asks gets its idle messages, and a dialog where none asks sleeps
 * until it is woken. */
#include "headless.h"
#include <zelk/zelk.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using clk = std::chrono::steady_clock;
using std::chrono::milliseconds;

/* After this the loop has left the quick passes that follow its start. */
constexpr milliseconds settled{ 1000 };

std::atomic<int> idles{ 0 };
std::atomic<bool> give_up{ false };
clk::time_point started;
bool closed_by_row = false;

/* Asks for idle passes until a while after the loop settled, then closes. */
int asking_row(int msg, DIALOG *, int)
{
   if (give_up)
      return D_CLOSE;
   if (msg != MSG_IDLE)
      return D_O_K;
   idles++;
   if (clk::now() - started > settled + milliseconds(300)) {
      closed_by_row = true;
      return D_CLOSE;
   }
   zelk_want_idle(5);
   return D_O_K;
}

/* Counts its idle messages; closes once told to. */
int quiet_row(int msg, DIALOG *, int)
{
   if (give_up)
      return D_CLOSE;
   if (msg == MSG_IDLE)
      idles++;
   return D_O_K;
}

class DialogLoop : public ::testing::Test {
protected:
   void SetUp() override
   {
      headless_screen(32);
      FakeMouse::install();
      idles = 0;
      give_up = false;
      closed_by_row = false;
      started = clk::now();
   }
   /* Runs the one-row dialog; a guard wakes it to close after 10 s. */
   void run(int (*proc)(int, DIALOG *, int), void (*meanwhile)() = nullptr)
   {
      DIALOG d[] = { { proc, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
                     { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr } };
      std::atomic<bool> done{ false };
      std::thread helper([&] {
         if (meanwhile)
            meanwhile();
         while (!done && clk::now() - started < std::chrono::seconds(10))
            std::this_thread::sleep_for(milliseconds(10));
         give_up = true;
         zelk_wake_dialog();
      });
      zelk_do_dialog(d, -1);
      done = true;
      helper.join();
   }
};

TEST_F(DialogLoop, ARowThatAsksGetsIdlePassesWithoutInput)
{
   run(asking_row);
   EXPECT_TRUE(closed_by_row) << "the loop slept through the row's requests";
   EXPECT_LT(clk::now() - started, std::chrono::seconds(5));
}

TEST_F(DialogLoop, WithoutInputOrRequestsNoPassComesUntilWoken)
{
   static int before, after;
   run(quiet_row, [] {
      std::this_thread::sleep_until(started + settled);
      before = idles;
      std::this_thread::sleep_for(milliseconds(500));
      after = idles;
      /* the wake-up brings a pass, which ends the dialog */
      give_up = true;
      zelk_wake_dialog();
   });
   EXPECT_EQ(after, before) << "passes came while nothing happened";
   EXPECT_LT(clk::now() - started, std::chrono::seconds(5)) << "the wake-up did not end the dialog";
}

} // namespace
