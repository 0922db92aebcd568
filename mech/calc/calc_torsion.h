// Torsion of shaft cross-sections: the section moduli of six shapes and the
// stress and safety of a section under a twisting moment (moment in N*m,
// lengths in mm, moduli in mm^3, stresses in MPa).
#pragma once

// The shapes in the order of the shape list.
enum SectionShape {
    SECTION_NONE = -1,
    SECTION_CIRCLE = 0,
    SECTION_HOLLOW_CIRCLE = 1,
    SECTION_ELLIPSE = 2,
    SECTION_SQUARE = 3,
    SECTION_RECTANGLE = 4,
    SECTION_HEXAGON = 5,
    SECTION_SHAPES = 6,
};

// pi/16 with pi taken to nine decimals.
extern const double calc_pi_16;

double calc_section_w_circle(double d);                    // pi/16 d^3
double calc_section_w_hollow_circle(double d, double D);   // (1 - d^4/D^4) pi/16 D^3
double calc_section_w_ellipse(double b, double a);         // pi/16 b^2 a (b the minor axis)
double calc_section_w_square(double a);                    // 0.208 a^3
double calc_section_w_rectangle(double h, double b);       // h^2 b^2 / (1.8 b + 3 h), h > b
double calc_section_w_hexagon(double s);                   // 0.188 s^3 (s across flats)

// Shear stress of the moment M on the modulus W: M 1000 / W.
double calc_torsion_stress(double moment, double modulus);
// The safety tau_a / tau and the verdict are the joint checks' own
// (calc_show_check).
