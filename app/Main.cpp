// The saver's one application object, made before the entry point runs.
#include "SnowApp.h"

CSnowApp theApp;
