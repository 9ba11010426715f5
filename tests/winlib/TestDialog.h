// The dialog template of the dialog tests.
#pragma once

#define IDD_TEST 200
#define IDC_TEST_CHECK 201
#define IDC_TEST_SLIDER 202
#define IDC_TEST_SCROLL 203
#define IDC_TEST_MISSING 299  // in no template
#define IDD_TEST_MISSING 298  // no such template
