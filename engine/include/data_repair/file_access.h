#pragma once

// The engine's file access: reading inputs, writing outputs, and output names.

#include "data_repair/file_input.h"
#include "data_repair/file_names.h"
#include "data_repair/file_output.h"
