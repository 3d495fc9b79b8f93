#pragma once
// The widget side of the shared helpers.

#include "common/desktop.h"
#include "common/dialogs.h"
#include "common/helpers.h"
#include "common/my_dialog.h"
#include "common/run_hidden.h"
#include "common/update_offer.h"
