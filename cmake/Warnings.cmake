# Every warning flag of the project lives here. The floating-point rules
# travel with the run-time library (platform/rtl), whose inline maths needs
# them in every target that includes it.
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Wundef)
