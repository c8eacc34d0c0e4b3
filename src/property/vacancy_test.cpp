#include "property/vacancy.h"

#include <gtest/gtest.h>

namespace {

TEST(VacancyLoss, RentOverThirtyDaysTimesTheDaysVacant) {
  const struct {
    const char *rent, *vacated, *end;
    double loss;
  } cases[] = {
      {"900.00", "110188", "121688", 1350.0},  // 45 days
      {"900.00", "121688", "110188", 1350.0},  // vacated after the end: still a loss
      {"600", "021588", "031588", 580.0},      // 29 days over a leap February
      {"750.00", "121588", "121588", 0.0},
      {"", "010188", "013188", 0.0},           // no potential rent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vacated);
    EXPECT_NEAR(VACLOSS(c.rent, c.vacated, c.end), c.loss, 1e-9);
  }
}

}  // namespace
