#pragma once

// The ISO box reader is public (data_repair/iso_box.h): the application reads index claims with it.
#include "data_repair/iso_box.h"
