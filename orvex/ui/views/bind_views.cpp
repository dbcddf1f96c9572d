#include "orvex/ui/views/bind_views.h"
