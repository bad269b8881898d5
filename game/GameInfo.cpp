#include "GameInfo.h"
