// quorvale-import --help.
#pragma once

#include <string>

namespace quorvale_import {

// The help, its list of formats taken as z up from the importer's table.
std::string HelpText();

}  // namespace quorvale_import
