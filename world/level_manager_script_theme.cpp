#include "world/level_manager_script_theme.h"
