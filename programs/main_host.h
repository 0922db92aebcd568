// The main program's wiring of the layers above the core (main_host.cpp).
#pragma once

// Fills the start-up steps and the host records of every subsystem.
void connect_main_program();
