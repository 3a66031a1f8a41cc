#pragma once

#include "norvik_theme_data.h"
