// The estimated loss of a vacant unit up to a date: its potential rent (a
// month's rent, money text) spread over 30 days, times the calendar days
// between the date vacated and the end date. The day count is an absolute
// difference, so a unit vacated after the end date still shows a loss.
#pragma once

double VACLOSS(const char* rent, const char* vacated, const char* end);
