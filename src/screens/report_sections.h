// The writers of the report's twelve sections, one each, over radio_data()
// onto the pages of the report (report_pages.h); print_report (report.cpp)
// calls them in their order under their conditions.
#pragma once

#include "radio/radio_data.h"
#include "screens/report_pages.h"

namespace report {

// Sections of one template.
void write_admin(Pages& pages);
void write_primary(Pages& pages);
void write_user(Pages& pages);
void write_speaker(Pages& pages);
void write_tones(Pages& pages);
void write_decoder(Pages& pages);
void write_encoder(Pages& pages);
void write_scanning(Pages& pages);
void write_emergency(Pages& pages);
// Multi-line sections: a line per channel or identity.
void write_channels(Pages& pages);
void write_signalling(Pages& pages);
void write_identities(Pages& pages);

// Some channel acknowledges or sends a fixed call: the signalling section prints.
bool signalling_of_some_channel(const RadioData& d);
// Some channel is a scan position: the scanning section prints.
bool some_scan_position(const RadioData& d);

}  // namespace report
