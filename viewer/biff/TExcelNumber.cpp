#include "viewer/biff/TExcelNumber.h"
